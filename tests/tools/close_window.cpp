// Asks the X11 window with the given title to close, as a window manager's close button does, so
// that the program ends the way it does for a user. With a window manager running, its client
// list names the windows and the manager is asked to close them (_NET_CLOSE_WINDOW); without
// one, the whole window tree is searched and the window is asked itself (WM_DELETE_WINDOW).
// Exits 0 when a request was sent, 1 when no such window is on screen, 2 on a usage error.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// A window can go away between being listed and being asked about: that is no error here.
int ignoreXError(Display *, XErrorEvent *)
{
    return 0;
}

bool isViewable(Display *display, Window window)
{
    // A window still being set up may drop the request.
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

bool hasTitle(Display *display, Window window, const char *title)
{
    char *name = nullptr;
    if (!XFetchName(display, window, &name) || !name)
        return false;
    const bool matches = std::strcmp(name, title) == 0;
    XFree(name);
    return matches;
}

// The windows a window manager manages, or none when no manager is running.
std::vector<Window> managedWindows(Display *display, Window root)
{
    const Atom clientList = XInternAtom(display, "_NET_CLIENT_LIST", True);
    if (clientList == None)
        return {};
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(display, root, clientList, 0, 4096, False, XA_WINDOW, &type, &format,
                           &count, &remaining, &data) != Success ||
        !data)
        return {};
    std::vector<Window> windows;
    if (type == XA_WINDOW && format == 32) {
        const auto *ids = reinterpret_cast<const Window *>(data);
        windows.assign(ids, ids + count);
    }
    XFree(data);
    return windows;
}

// Every window below `window`, depth first.
void collectTree(Display *display, Window window, std::vector<Window> &windows)
{
    Window root = 0, parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return;
    for (unsigned int i = 0; i < count; ++i) {
        windows.push_back(children[i]);
        collectTree(display, children[i], windows);
    }
    if (children)
        XFree(children);
}

void sendClientMessage(Display *display, Window target, Window about, Atom type, long data0,
                       long data1, long eventMask)
{
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = about;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = data0;
    event.xclient.data.l[1] = data1;
    XSendEvent(display, target, False, eventMask, &event);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: close_window TITLE\n");
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return 2;
    XSetErrorHandler(ignoreXError);
    const Window root = DefaultRootWindow(display);

    const std::vector<Window> managed = managedWindows(display, root);
    const bool managerRuns = !managed.empty();
    std::vector<Window> candidates = managed;
    if (!managerRuns)
        collectTree(display, root, candidates);

    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    const Atom closeWindow = XInternAtom(display, "_NET_CLOSE_WINDOW", False);
    int sent = 0;
    for (Window window : candidates) {
        if (!hasTitle(display, window, argv[1]) || !isViewable(display, window))
            continue;
        if (managerRuns) {
            // Source indication 2: a pager or taskbar, which the manager treats as the user.
            sendClientMessage(display, root, window, closeWindow, CurrentTime, 2,
                              SubstructureRedirectMask | SubstructureNotifyMask);
        } else {
            sendClientMessage(display, window, window, protocols, long(deleteWindow), CurrentTime,
                              NoEventMask);
        }
        ++sent;
    }
    XSync(display, False);
    XCloseDisplay(display);
    return sent > 0 ? 0 : 1;
}
