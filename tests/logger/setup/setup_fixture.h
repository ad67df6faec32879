#pragma once
// A measurement set-up of its own for each test: a program folder with a description file, a sensor
// table and a unit table written from their layouts, a registry, cycle settings and a recording line
// list; and the hand-written parts of a configuration block.

#include "foundation/settings/program_dir_fixture.h"
#include "logger/setup/cycle_settings.h"
#include "logger/setup/darudezo.h"
#include "logger/setup/sensor_table.h"
#include "logger/setup/unit_table.h"
#include "logger/support/block_bytes.h"
#include "logger/support/recording_line_list.h"
#include "logger/tables/systemtabelle.h"

#include <cstring>
#include <memory>

namespace logger::setup::testing {

using logger::testing::Bytes;

// A description record: name and type number.
inline QByteArray descriptionRecord(const QByteArray& name, std::int32_t type) {
    QByteArray r(512, '\0');
    r[0] = static_cast<char>(name.size());
    std::memcpy(r.data() + 1, name.constData(), name.size());
    std::memcpy(r.data() + 20, &type, 4);
    return r;
}

// Channel record defaults of the layout table, the tags of the newer fields set.
inline Bytes channelRecord(std::int16_t address, std::int16_t channel, const QByteArray& description,
                           const QByteArray& formula, std::uint8_t decimals) {
    Bytes b;
    b.u8(0).i16(address).i32(3).i32(2).shortString("u", 4).i16(channel).f64(0.0).f64(1.0);
    b.f64(-5.0).f64(55.0).u8(1).shortString("F1", 10).shortString(description, 64);
    b.f64(0.0).f64(1.0).f64(0.0).f64(1.0).u8(0).shortString(formula, 50);
    b.u32(0x5E1C4BAD)
        .u32(0xAFDE915E)
        .f64(12.5)
        .i32(60)
        .u32(0xAFDE915D)
        .u8(1)
        .u32(0xEB94D692)
        .i16(100)
        .i16(-3);
    b.zeros(162).u8(decimals).u32(0xBB517EFD).u8(0).u8(0).u8(0).i16(-7718);
    return b;
}

inline Bytes& banner(Bytes& b, const char* text = "Corvada 1.5 Version 1, Release 1") {
    const QByteArray t = QByteArray(text) + '\x03';
    return b.text(t).zeros(50 - static_cast<int>(t.size()));
}

inline Bytes& cycleBlock(Bytes& b, std::int32_t cycle) {
    return b.i32(cycle).i32(1000).i32(2000).i32(-1).u32(0xA980FC14).i32(60).u8(1).zeros(95);
}

// The system-table block of a registry without devices or tables.
inline Bytes& emptyTables(Bytes& b) {
    b.u32(0xAB4975A7).u32(0xEAF41555).i16(0);
    b.u32(0xFACDB915).text("").u32(0xCC0B7967).text("").u32(0xCC0B7831).u8(0);
    return b.i16(0);
}

class SetupTest : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        writeFile(folder() + "VRG7IXON.DAT",
                  descriptionRecord("TMX", 4) + descriptionRecord("Rovora", 9) + descriptionRecord("T5", 5));
        // Sensor 3 has 1 decimal place.
        QByteArray sensor(85, '\0');
        sensor[1] = 3;
        sensor[68] = 1;
        writeFile(folder() + "VRGFUEHL.DAT", sensor);
        EinheitRecord celsius;
        celsius.setIndex(7);
        celsius.setName(QStringLiteral("°C"));
        celsius.setCode(QStringLiteral("GC"));
        units = std::make_unique<TEinheitDat>(folder() + "VRGEINH.DAT");
        units->SaveToFilePos(celsius, 1);
        sensors = std::make_unique<TFuehlerDat>(folder() + "VRGFUEHL.DAT");
        setup = std::make_unique<DArudezo>(tables, cycle, folder() + "VRG7IXON.DAT", *units, *sensors);
        tables.setChannelRegistrar(setup.get());
    }
    void TearDown() override {
        setup.reset();
        ProgramDirTest::TearDown();
    }

    // A fresh set-up over another registry, as after a restart.
    struct Fresh {
        tables::TSystemtabelle tables;
        TZyklus cycle;
        std::unique_ptr<DArudezo> setup;
    };
    std::unique_ptr<Fresh> fresh() const {
        auto f = std::make_unique<Fresh>();
        f->setup =
            std::make_unique<DArudezo>(f->tables, f->cycle, folder() + "VRG7IXON.DAT", *units, *sensors);
        f->tables.setChannelRegistrar(f->setup.get());
        return f;
    }

    logger::testing::RecordingLineList lines;
    tables::TSystemtabelle tables;
    TZyklus cycle;
    std::unique_ptr<TEinheitDat> units;
    std::unique_ptr<TFuehlerDat> sensors;
    std::unique_ptr<DArudezo> setup;
};

}  // namespace logger::setup::testing
