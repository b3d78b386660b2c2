#include "services/desktop/DesktopNotificationClient.h"

#include <gio/gio.h>

#include <iostream>

namespace services
{
namespace
{
constexpr const char* APPLICATION_NAME = "Quillomat";
}

DesktopNotificationClient::DesktopNotificationClient(std::filesystem::path file, Presenter presenter)
    : NotificationCenter(std::move(file)), mPresenter(std::move(presenter))
{
}

DesktopNotificationClient::~DesktopNotificationClient()
{
    if (mBus)
        g_object_unref(mBus);
}

void DesktopNotificationClient::Present(const LocalNotification& notification)
{
    if (mPresenter)
        mPresenter(notification);
    else
        SendToSessionBus(notification);
}

// The freedesktop notification service's Notify call. It is sent without waiting for a
// reply, so a slow or missing service never holds up a frame.
void DesktopNotificationClient::SendToSessionBus(const LocalNotification& notification)
{
    if (!mBusTried)
    {
        mBusTried = true;
        GError* error = nullptr;
        mBus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
        if (!mBus)
        {
            std::cerr << "quillomat: no session bus for desktop notifications"
                      << (error ? std::string(": ") + error->message : std::string()) << "\n";
            if (error)
                g_error_free(error);
        }
    }
    if (!mBus)
        return;
    GVariantBuilder actions;
    g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    // Services may read the body as markup; escaped, it shows as the plain text it is. The
    // bus takes only valid UTF-8.
    gchar* valid = g_utf8_make_valid(notification.alert.c_str(), -1);
    gchar* escaped = g_markup_escape_text(valid, -1);
    g_free(valid);
    g_dbus_connection_call(mBus, "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                           "org.freedesktop.Notifications", "Notify",
                           g_variant_new("(susssasa{sv}i)", APPLICATION_NAME, 0u, "", APPLICATION_NAME,
                                         escaped, &actions, &hints, -1),
                           nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
    g_free(escaped);
}
} // namespace services
