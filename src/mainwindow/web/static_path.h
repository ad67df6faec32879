#pragma once
// Where a document of a request lies below the web root. The path is resolved whole (".", "..",
// symbolic links) and must lie inside the root (the root's real path and a separator as its start,
// letter case counted) before anything says whether a file exists there, so the answers reveal
// nothing about files outside the root. A document with a NUL or a backslash is refused.

#include <QByteArray>
#include <QString>

namespace mainwindow::web {

enum class PathCheck {
    File,       // an existing file inside the root
    Missing,    // inside the root, but no file is there (the folder that would hold it is inside)
    Forbidden,  // outside the root, or not a path at all
};

struct CheckedPath {
    PathCheck check = PathCheck::Forbidden;
    QString path;  // the real path (File), the path a file would have (Missing)
};

// webRoot: the root folder; document: the decoded document ("/index.html").
CheckedPath checkDocumentPath(const QString& webRoot, const QByteArray& document);

}  // namespace mainwindow::web
