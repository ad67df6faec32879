#pragma once
// The wired program with its main window for the views panel's tests: diagrams with a header, the
// texts of the tree's nodes, the menu refresh and a plain user; a test's set-up goes with it.

#include "diagrams/ui/dia_with_top.h"
#include "diagrams/ui/multi_dia.h"
#include "fake_user_accounts.h"
#include "foundation/app/global_notify.h"
#include "foundation/services.h"
#include "mainwindow/documents/documents.h"
#include "mainwindow/ui/views/views_panel.h"
#include "mainwindow/ui/views/views_tree.h"
#include "program_wiring_fixture.h"

#include <QStandardItem>

namespace mainwindow::ui {

class ViewsWindow : public WiredProgramTest {
protected:
    void TearDown() override {
        foundation::app::GlobalNotify()->setMessungLaeuft(false);
        foundation::UserExit();
        foundation::setUserAccountsFactory({});
        if (TDocuments* documents = programDocuments())
            documents->ZustandNeu();  // the set-up and the system tables go with the test
        WiredProgramTest::TearDown();
    }
    TViewsTree& tree() const { return window->viewsPanel().tree(); }
    QStringList childTexts(int rootKind) const {
        QStringList texts;
        if (QStandardItem* root = tree().root(rootKind))
            for (int row = 0; row < root->rowCount(); ++row)
                texts << root->child(row)->text();
        return texts;
    }
    bool checked(const void* object) const {
        QStandardItem* n = tree().nodeOf(object);
        EXPECT_NE(n, nullptr);
        return n && n->checkState() == Qt::Checked;
    }
    diagrams::ui::TDiaWithTop* addDiagram(const QString& header) {
        diagrams::ui::TDiaWithTop* d = window->multiDia()->AddDia(0, true, false);
        d->SetHbText(header);
        d->SetisVisible(true);
        return d;
    }
    void refreshMenu() { window->core().wmUpdateMenuItems(); }
    std::vector<bool> reportNodesEnabled() const {
        std::vector<bool> on;
        QStandardItem* root = tree().root(views_node::kReportsRoot);
        for (int row = 0; root && row < root->rowCount(); ++row)
            on.push_back(root->child(row)->isEnabled());
        return on;
    }
    void doubleClick(const QStandardItem& n) { emit tree().doubleClicked(n.index()); }
};

}  // namespace mainwindow::ui
