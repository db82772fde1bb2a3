/*
 * On Linux, turns GNOME's proxy settings into a ProxySettings; on other systems the result is a
 * default one. The desktop's name is checked first, then that the schema is installed, and only
 * then are the settings opened. The host and port of each server sit in a child settings object,
 * which is released as soon as both are read.
 */
#include "app/DesktopProxySettings.h"

#if defined(Q_OS_LINUX)
#include <gio/gio.h>

#include <memory>

namespace {

const char gnomeProxySchema[] = "org.gnome.system.proxy";

struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using Settings = std::unique_ptr<GSettings, ObjectUnref>;

QString text(GSettings *settings, const char *key)
{
    // GLib hands over a newly allocated string, so it is freed here once QString has its own copy.
    gchar *value = g_settings_get_string(settings, key);
    const QString result = QString::fromUtf8(value);
    g_free(value);
    return result;
}

ProxySettings::Server server(GSettings *proxy, const char *scheme)
{
    const Settings child(g_settings_get_child(proxy, scheme));
    return {text(child.get(), "host"), g_settings_get_int(child.get(), "port")};
}

ProxySettings readGnomeSettings()
{
    // g_settings_new ends the program on a schema it does not know: look it up first.
    GSettingsSchemaSource *schemas = g_settings_schema_source_get_default();
    // TRUE searches the parent sources too. The default source itself can be null, which counts as
    // no schema.
    GSettingsSchema *schema =
        schemas ? g_settings_schema_source_lookup(schemas, gnomeProxySchema, TRUE) : nullptr;
    if (!schema)
        return {};
    g_settings_schema_unref(schema);

    const Settings proxy(g_settings_new(gnomeProxySchema));
    ProxySettings settings;
    const QString mode = text(proxy.get(), "mode");
    // Anything but "manual" and "auto" becomes None. The script address and the servers below are
    // read whatever the mode is.
    settings.mode = mode == u"manual" ? ProxySettings::Mode::Manual
                    : mode == u"auto" ? ProxySettings::Mode::Automatic
                                      : ProxySettings::Mode::None;
    settings.scriptUrl = text(proxy.get(), "autoconfig-url");
    settings.http = server(proxy.get(), "http");
    settings.https = server(proxy.get(), "https");
    settings.socks = server(proxy.get(), "socks");
    gchar **ignored = g_settings_get_strv(proxy.get(), "ignore-hosts");
    for (gchar **host = ignored; host && *host; ++host)
        settings.bypassHosts << QString::fromUtf8(*host);
    g_strfreev(ignored);
    return settings;
}

} // namespace

ProxySettings readDesktopProxySettings()
{
    if (desktopProxySource(qEnvironmentVariable("XDG_CURRENT_DESKTOP")) !=
        DesktopProxySource::GnomeSettings)
        return {};
    return readGnomeSettings();
}

#else

// Windows' and macOS's settings the engine reads itself.
ProxySettings readDesktopProxySettings()
{
    return {};
}

#endif
