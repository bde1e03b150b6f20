/*
 * Cuts the name at its last space, then again while it is over 40 characters; a name without
 * spaces stays whole.
 */
#include "app/ApplicationTitle.h"

QString SetApplicationTitle(const QString& productName) {
    QString title = productName;
    bool first = true;
    while (first || title.size() > 40) {
        first = false;
        const qsizetype space = title.lastIndexOf(u' ');
        if (space < 0) break;
        title.truncate(space);
    }
    return title;
}
