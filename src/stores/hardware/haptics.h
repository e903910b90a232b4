#pragma once

namespace quendra {

/// Best-effort haptic taps through the platform's `haptics` channel. The desktop registers no
/// haptic service, so these do nothing there.
class Haptics
{
public:
    /// A heavy impact: the service's heavyImpact() when one is registered.
    static void heavyImpact();
    static void mediumImpact();
    static void selectionClick();

private:
    static void invoke(const char *method);
};

} // namespace quendra
