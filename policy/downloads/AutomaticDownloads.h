#pragma once

#include <QHash>
#include <QSet>
#include <QString>

// Downloads and the user's actions, as browsers limit them: each click or key press starts one
// download; the first download of a site without one goes too (a page that starts its file by
// itself). Beyond that the user is asked whether the site may download several files, and the
// answer holds for the site for the rest of the run.
class AutomaticDownloads {
public:
    // How long after a click or a key press a download still counts as the user's.
    static constexpr int userActionMs = 5000;

    enum class Decision { Allow, Ask, Refuse };

    // A download from `site`; `userAction`: an action of the user's came within userActionMs
    // before it, and no other download has had it.
    Decision decide(const QString &site, bool userAction);
    // The user's answer to the question for `site`.
    void answered(const QString &site, bool allow);

private:
    QSet<QString> sitesThatDownloaded;
    QHash<QString, bool> answers;
};
