// The readers of a data line hear of new samples only through the program's sample notices: a memory
// read-out of 10,000 samples into a line that a Y/t diagram and the value list show reaches each as one
// notice of the whole range; the diagram draws the new segments once, without a full render, and the
// list takes the new rows in one go.
#include "mainwindow/ui/valuelist/value_list_ui_fixture.h"

#include "diagrams/services.h"
#include "diagrams/ui/yt_diag.h"
#include "mainwindow/ui/valuelist/main_list.h"

#include <QSignalSpy>
#include <QTableView>

#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

namespace mainwindow::ui {
namespace {

using measuring::line::TDLine;

// A Y/t diagram that remembers the ranges it was told.
class HeardDiag final : public diagrams::ui::TDiag {
public:
    void UpdateForAdded(TDLine& line, std::int32_t first, std::int32_t last) override {
        heard.emplace_back(first, last);
        TDiag::UpdateForAdded(line, first, last);
    }
    std::vector<std::pair<std::int32_t, std::int32_t>> heard;
};

class LineReadersTest : public testing::ValueListUiTest {
protected:
    void SetUp() override {
        ValueListUiTest::SetUp();
        diagrams::services().notices = &notices();
    }
    void TearDown() override {
        diagrams::services().notices = nullptr;
        ValueListUiTest::TearDown();
    }
};

TEST_F(LineReadersTest, AReadOutOf10000SamplesIsOneNoticeToTheDiagramAndTheList) {
    constexpr std::int32_t kSamples = 10000;
    auto& a = line(1, 0);
    HeardDiag d;
    d.resize(800, 400);
    d.InitAddALine();
    d.AddALine(a.get());
    d.DoneAddALine();
    d.setAbzissen(t0, t0 + kSamples + 100);  // the window holds the whole read-out: nothing moves
    d.show();
    auto* list = new TfrmMainList;
    list->SettDLineList({a.get()});
    list->show();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    const QImage before = d.plotImage().copy();
    const int renders = d.renderCount();
    const int paints = d.paintCount();
    QAbstractItemModel* model = list->view()->model();
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);

    std::thread readOut([&] {
        a->IxonStartSpLesen();
        for (std::int32_t i = 0; i < kSamples; ++i) {
            a->setMesszeit(t0 + i);
            a->SpIxonOnlineAddDatenWert(measuring::line::IxonValueRecord{
                (i % 200) * 0.1, foundation::time::kNoValue, foundation::time::kNoValue, 0});
        }
        a->IxonBeendeSpLesen();
    });
    readOut.join();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();

    ASSERT_EQ(a->getAnzahl(), kSamples);
    EXPECT_EQ(d.heard, (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, kSamples}}));
    EXPECT_EQ(d.renderCount(), renders) << "the new segments are drawn into the picture, no full render";
    EXPECT_EQ(d.paintCount(), paints + 1);
    EXPECT_NE(d.plotImage(), before);
    EXPECT_EQ(list->table().rowEntryCount(), kSamples);
    EXPECT_EQ(model->rowCount(), kSamples + 6);
    EXPECT_EQ(reset.count(), 1) << "the rows arrive in one go";
    EXPECT_EQ(inserted.count(), 0);
    delete list;
}

}  // namespace
}  // namespace mainwindow::ui
