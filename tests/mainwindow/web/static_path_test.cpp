// Documents never resolve outside the web root, and the answer does not depend on whether a file
// outside exists.

#include "mainwindow/web/static_path.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace mainwindow::web;

// Builds a fresh folder tree for each test, with the web root beside files and folders that must
// stay out of reach, and links in the root that lead inside and outside. The tests then ask
// checkDocumentPath for a verdict on a root and a document.
class StaticPath : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // The real path is needed because the tests compare returned paths as text, and the
        // temporary folder may itself be reached through a link.
        base_ = QDir(dir_.path()).canonicalPath();
        root_ = base_ + QStringLiteral("/Web");
        QDir(base_).mkpath(QStringLiteral("Web/sub"));
        // Shares the beginning "Web" with the root, so comparing bare text prefixes would take
        // this sibling for the inside.
        QDir(base_).mkpath(QStringLiteral("Web2"));
        QDir(base_).mkpath(QStringLiteral("outside"));
        touch(root_ + QStringLiteral("/index.html"));
        touch(root_ + QStringLiteral("/sub/a b.txt"));
        touch(base_ + QStringLiteral("/x.txt"));
        touch(base_ + QStringLiteral("/Web2/secret.txt"));
        touch(base_ + QStringLiteral("/outside/secret.txt"));
        QFile::link(base_ + QStringLiteral("/outside"), root_ + QStringLiteral("/out"));
        QFile::link(base_ + QStringLiteral("/outside/secret.txt"),
                    root_ + QStringLiteral("/secret-link.txt"));
        // Nothing creates new.jpg, so this link dangles: its target lies outside although no file
        // is there.
        QFile::link(base_ + QStringLiteral("/outside/new.jpg"), root_ + QStringLiteral("/dangling.jpg"));
        QFile::link(root_ + QStringLiteral("/index.html"), root_ + QStringLiteral("/inner-link.html"));
    }
    // The parent folder must exist already, since opening a file for writing creates no folders.
    static void touch(const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }

    QTemporaryDir dir_;
    QString base_;
    QString root_;
};

// Pairs of existing and absent files outside expect the same verdict, while an absent name inside
// gives Missing, as does a folder.
TEST_F(StaticPath, ResolvesInsideTheRootAndRefusesEverythingElse) {
    struct Case {
        QByteArray document;
        PathCheck check;
        QString path;  // relative to the root; empty: not compared
    };
    // The explicit length 16 keeps the zero byte and the ".jpg" after it (11 + 1 + 4); a plain
    // literal would end at the zero.
    const Case cases[] = {
        {"/index.html", PathCheck::File, QStringLiteral("index.html")},
        {"/sub/a b.txt", PathCheck::File, QStringLiteral("sub/a b.txt")},
        {"/sub/../index.html", PathCheck::File, QStringLiteral("index.html")},
        {"/inner-link.html", PathCheck::File, QStringLiteral("index.html")},
        {"/missing.html", PathCheck::Missing, QStringLiteral("missing.html")},
        {"/sub/~1.jpg", PathCheck::Missing, QStringLiteral("sub/~1.jpg")},
        {"/sub", PathCheck::Missing, QString()},
        // Outside, whether the file there exists or not.
        {"/../x.txt", PathCheck::Forbidden, QString()},
        {"/../nothing.txt", PathCheck::Forbidden, QString()},
        {"/../Web2/secret.txt", PathCheck::Forbidden, QString()},
        {"/../Web2/none.txt", PathCheck::Forbidden, QString()},
        {"/out/secret.txt", PathCheck::Forbidden, QString()},
        {"/out/none.txt", PathCheck::Forbidden, QString()},
        {"/secret-link.txt", PathCheck::Forbidden, QString()},
        {"/dangling.jpg", PathCheck::Forbidden, QString()},
        {"/../../../../etc/passwd", PathCheck::Forbidden, QString()},
        {QByteArray("/index.html\0.jpg", 16), PathCheck::Forbidden, QString()},
        {"/sub\\..\\..\\x.txt", PathCheck::Forbidden, QString()},
        {"/", PathCheck::Forbidden, QString()},
    };
    for (const Case& c : cases) {
        const CheckedPath checked = checkDocumentPath(root_, c.document);
        EXPECT_EQ(checked.check, c.check) << c.document.toStdString();
        // The path must come back resolved: "/sub/../index.html" and "/inner-link.html" both yield
        // index.html directly under the root.
        if (!c.path.isEmpty()) {
            EXPECT_EQ(checked.path, root_ + QLatin1Char('/') + c.path) << c.document.toStdString();
        }
    }
}

TEST_F(StaticPath, TheRootIsComparedByItsRealPathAndLetterCase) {
    // Files reached through this link have real paths under Web, not WebLink, so the check holds
    // only if the root is resolved too.
    QFile::link(root_, base_ + QStringLiteral("/WebLink"));
    EXPECT_EQ(checkDocumentPath(base_ + QStringLiteral("/WebLink"), "/index.html").check, PathCheck::File);
    EXPECT_EQ(checkDocumentPath(base_ + QStringLiteral("/WebLink"), "/../x.txt").check, PathCheck::Forbidden);
    // A root given in another letter case does not exist on a case-sensitive file system.
    EXPECT_NE(checkDocumentPath(base_ + QStringLiteral("/WEB"), "/index.html").check, PathCheck::File);
}

}  // namespace
