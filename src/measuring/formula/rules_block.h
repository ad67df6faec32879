#pragma once
// Layout of the rules block in measurement documents and ".RUL" files: the magic, an int16 count and
// one 1792-byte entry per rule (seven String[255] texts, unused bytes zero). A ".RUL" file starts with
// a 23-character banner without length byte or terminator.

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

namespace measuring::formula {

inline constexpr std::uint32_t kRulesMagic = 0xA17DF7E2;
inline constexpr int kRuleTextCount = 7;
inline constexpr int kRuleTextSize = 256;
inline constexpr int kRuleEntrySize = kRuleTextCount * kRuleTextSize;  // 1792
inline constexpr char kRulesFileBanner[] = "Feld-Monitor RULES-File";
inline constexpr int kRulesFileBannerSize = 23;

// In stored order: expression 1, comparison, expression 2, then, else, then-target, else-target.
using RuleTexts = std::array<QString, kRuleTextCount>;

QByteArray encodeRuleEntry(const RuleTexts& texts);
RuleTexts decodeRuleEntry(const QByteArray& entry);

}  // namespace measuring::formula
