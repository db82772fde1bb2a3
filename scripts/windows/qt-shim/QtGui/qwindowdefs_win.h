// Stand-in for Qt's header of Win32 handle types, which Debian's Qt 6.8 packages leave out: the
// handles declared as windows.h declares them in its strict mode, so that both can be included.
#ifndef QWINDOWDEFS_WIN_H
#define QWINDOWDEFS_WIN_H
#ifndef STRICT
#define STRICT
#endif
#define TARNWELL_DECLARE_HANDLE(name) \
    struct name##__;                  \
    typedef struct name##__ *name
TARNWELL_DECLARE_HANDLE(HINSTANCE);
typedef HINSTANCE HMODULE;
TARNWELL_DECLARE_HANDLE(HDC);
TARNWELL_DECLARE_HANDLE(HWND);
TARNWELL_DECLARE_HANDLE(HFONT);
TARNWELL_DECLARE_HANDLE(HPEN);
TARNWELL_DECLARE_HANDLE(HBRUSH);
TARNWELL_DECLARE_HANDLE(HBITMAP);
TARNWELL_DECLARE_HANDLE(HICON);
typedef HICON HCURSOR;
TARNWELL_DECLARE_HANDLE(HPALETTE);
TARNWELL_DECLARE_HANDLE(HRGN);
TARNWELL_DECLARE_HANDLE(HMONITOR);
TARNWELL_DECLARE_HANDLE(HGLRC);
#undef TARNWELL_DECLARE_HANDLE
typedef long HRESULT;
typedef struct tagMSG MSG;
#endif
