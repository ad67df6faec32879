#pragma once
// Layout of the user variables block in measurement documents and ".VAR" files: the magic, an int16
// count and one 267-byte record per variable (name String[10], formula String[255], unused bytes
// zero). A ".VAR" file starts with a 22-character banner.

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace measuring::formula {

inline constexpr std::uint32_t kVarsMagic = 0xB28E08F3;
inline constexpr int kVarRecordSize = 267;
inline constexpr int kVarNameSize = 11;
inline constexpr int kVarFormulaSize = 256;
inline constexpr char kVarFileBanner[] = "Feld-Monitor VarS-File";
inline constexpr int kVarFileBannerSize = 22;

QByteArray encodeVarRecord(const QString& name, const QString& formula);
void decodeVarRecord(const QByteArray& record, QString& name, QString& formula);

}  // namespace measuring::formula
