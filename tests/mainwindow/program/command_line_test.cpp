#include "mainwindow/program/command_line.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace mainwindow {
namespace {

// A folder with documents, the working folder while a test runs (bare names are looked for there).
class CommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        previous_ = QDir::currentPath();
        QDir::setCurrent(dir_.path());
        QDir().mkpath(QStringLiteral("Cfg/Ist"));
        for (const char* name : {"Cfg/Ist/x.vrg", "x.VRG", "plan.Vrg", "PrintEvents.Ini", "mwListen.Ini"})
            touch(QString::fromLatin1(name));
    }
    void TearDown() override { QDir::setCurrent(previous_); }

    static void touch(const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QString path(const QString& relative) const { return dir_.path() + QLatin1Char('/') + relative; }

    static MainSwitches scan(const QStringList& args) {
        return scanForMainWindow(parseCommandLine(args), findDocumentFile);
    }
    static EntrySwitches entry(const QStringList& args) {
        return scanForEntry(parseCommandLine(args), [](const QString& f) { return QFileInfo(f).isFile(); });
    }

private:
    QTemporaryDir dir_;
    QString previous_;
};

TEST_F(CommandLine, MainWindowScan) {
    struct Case {
        QStringList args;
        QString document;  // relative to the test folder; "" none
        bool configOnly;
        bool restart;
        bool job;
    };
    const std::vector<Case> cases = {
        // A path whose folders begin with "C" and "I" is a document, not the switches "/C" and "/I";
        // the upper-cased name would not be found: the file keeps its own spelling.
        {{"@/Cfg/Ist/x.vrg"}, "@/Cfg/Ist/x.vrg", false, false, false},
        {{"/c", "x"}, "x.VRG", true, false, false},
        {{"x.txt"}, "x.VRG", false, false, false},      // the extension is replaced by ".VRG"
        {{"PLAN"}, "plan.Vrg", false, false, false},     // found without regard to case
        {{"/I", "/MKT"}, "", false, false, true},        // a job switch takes back "/I"
        {{"/MKT", "/I"}, "", false, true, true},         // a later "/I" sets it again
        {{"/C", "/EMAIL", "/C"}, "", true, false, true},
        {{"/MKTX"}, "", false, false, false},            // a file name, and no such file
        {{"/mkt"}, "", false, false, true},              // switches in any case
        {{"/EVPR", "PrintEvents.Ini"}, "", false, false, true},  // a job file is no document
        {{"missing.vrg"}, "", false, false, false},
    };
    for (const Case& c : cases) {
        QStringList args = c.args;
        for (QString& a : args)
            a.replace(QLatin1String("@"), QDir::currentPath());
        const MainSwitches m = scan(args);
        const QString expected =
            c.document.startsWith('@') ? QString(c.document).replace("@", QDir::currentPath()) : c.document;
        EXPECT_EQ(m.documentToOpen, expected) << args.join(' ').toStdString();
        EXPECT_EQ(m.configOnly, c.configOnly) << args.join(' ').toStdString();
        EXPECT_EQ(m.restartRequested, c.restart) << args.join(' ').toStdString();
        EXPECT_EQ(m.isSecondCopyForEvaluation(), c.job) << args.join(' ').toStdString();
    }
}

TEST_F(CommandLine, ParametersAreCutTo255Characters) {
    const std::vector<Parameter> p = parseCommandLine({QString(300, 'a'), "/MKT" + QString(300, ' ')});
    EXPECT_EQ(p[0].text.size(), 255);
    EXPECT_FALSE(p[0].flag);
    EXPECT_EQ(p[1].text.size(), 255);
    EXPECT_FALSE(p[1].flag);  // "/MKT" and blanks is no switch
    // A name cut to 255 characters is looked up cut.
    const QString longName = QString(250, 'd') + QStringLiteral(".VRG");
    touch(longName);
    EXPECT_EQ(scan({longName + QStringLiteral("tail")}).documentToOpen, QString(250, 'd') + ".VRG");
}

TEST_F(CommandLine, EntryScan) {
    struct Case {
        QStringList args;
        bool normalStart, noSplash, valueListOnly, evpr, dbf, mkt;
        QString jobFile;
    };
    const std::vector<Case> cases = {
        {{}, true, false, false, false, false, false, ""},
        {{"/NS", "x.VRG"}, true, true, false, false, false, false, ""},
        {{"/Y", "mwListen.Ini"}, false, true, true, false, false, false, "mwListen.Ini"},
        {{"/y", "missing.ini"}, false, true, true, false, false, false, ""},
        {{"/Y"}, false, true, true, false, false, false, ""},
        {{"/EVPR", "PrintEvents.Ini"}, false, true, false, true, false, false, "PrintEvents.Ini"},
        {{"PrintEvents.Ini", "/EVPR"}, false, true, false, true, false, false, ""},  // the file must follow
        {{"/MKT", "/NS"}, false, true, false, false, false, true, ""},
        {{"/FCP", "/NS", "x.VRG"}, false, true, false, false, false, false, ""},
        {{"/DBF"}, false, true, false, false, true, false, ""},
        {{"/RPDFCP", "/NS"}, false, true, false, false, false, false, ""},
        {{"/EMAIL"}, false, true, false, false, false, false, ""},
        {{"/home/user/Ist/NS"}, true, false, false, false, false, false, ""},
    };
    for (const Case& c : cases) {
        const EntrySwitches e = entry(c.args);
        const std::string what = c.args.join(' ').toStdString();
        EXPECT_EQ(e.normalStart, c.normalStart) << what;
        EXPECT_EQ(e.noSplash, c.noSplash) << what;
        EXPECT_EQ(e.valueListOnly, c.valueListOnly) << what;
        EXPECT_EQ(e.evprJob, c.evpr) << what;
        EXPECT_EQ(e.dbfJob, c.dbf) << what;
        EXPECT_EQ(e.mktJob, c.mkt) << what;
        EXPECT_EQ(e.jobFileName, c.jobFile) << what;
    }
    EXPECT_EQ(applicationTitle(entry({"/MKT", "/NS"})), "MKT Report");
    EXPECT_EQ(applicationTitle(entry({"/FCP", "/NS"})), "Corvada");
    EXPECT_EQ(applicationTitle(entry({})), "Corvada");
}

}  // namespace
}  // namespace mainwindow
