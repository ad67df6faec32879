#pragma once
// The layout tables of the device images as test data, written out from the layouts independently of
// the production tables: every field with its accessors, and the ranges no accessor interprets.

#include "logger/images/ixon200.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace logger::images::test {

struct Row {
    std::string name;
    int offset;
    int width;
    bool isText = false;
    bool isFloat = false;
    std::function<std::uint64_t(const TIxon200&)> get;  // numeric value as raw little-endian bits
    std::function<void(TIxon200&, std::uint64_t)> set;
    std::function<QByteArray(const TIxon200&)> getText;
    std::function<void(TIxon200&, QByteArrayView)> setText;
};

struct Gap {
    int offset;
    int width;
};

std::vector<Row> rowsOf(ImageKind kind);
std::vector<Gap> gapsOf(ImageKind kind);
int imageSize(ImageKind kind);

// Rows of every kind, by name, to try each kind's accessors on the others.
std::vector<Row> allRows();

// Independent little-endian reader.
std::uint64_t readLE(const std::vector<std::uint8_t>& bytes, int offset, int width);
// Byte i = (7i + 3) & 0xFF.
std::vector<std::uint8_t> patternBytes(int size);

// Every kind of device image.
inline const std::vector<ImageKind> kAllKinds = {ImageKind::Ixon200, ImageKind::Ixon208,
                                                 ImageKind::CanDisplay, ImageKind::GroupActuator};

// The image's bytes as they go to the device.
std::vector<std::uint8_t> bytesOf(const TIxon200& image);

}  // namespace logger::images::test
