#pragma once

#include <QSet>
#include <QString>

// Downloads that no user action started, as browsers limit them: the first from a site is let
// through, later ones from that site are refused for the rest of the run.
class AutomaticDownloads {
public:
    // How long after a click or a key press a download still counts as the user's.
    static constexpr int userActionMs = 5000;

    // Whether a download from `site` may go on; `userActed`: the user acted in the window
    // within userActionMs before it.
    bool allow(const QString &site, bool userActed);

private:
    QSet<QString> sitesThatDownloaded;
};
