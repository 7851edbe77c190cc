// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommentValidator.h"

#include "SeriesFile.h"

TCommentValidator::TCommentValidator(QObject *parent)
    : QValidator(parent)
{
}

QValidator::State TCommentValidator::validate(QString &input, int &pos) const
{
    try {
        if (IsStorableComment(input))
            return Acceptable;
        pos = int(StorableComment(input.left(pos)).size());
        input = StorableComment(input);
    } catch (const FileError &) {
        // Without the file's encoding nothing can be judged here; saving will say so.
    }
    return Acceptable;
}
