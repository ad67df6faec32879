/*
 * Converts the seven texts of a rule to and from one fixed-size entry, text i starting at byte i *
 * 256, so text 2 fills bytes 512 to 767.
 */
#include "measuring/formula/rules_block.h"

#include "foundation/util/ansi.h"

#include <span>

namespace measuring::formula {

namespace fu = foundation::util;

QByteArray encodeRuleEntry(const RuleTexts& texts) {
    QByteArray entry(kRuleEntrySize, '\0');
    auto* bytes = reinterpret_cast<std::uint8_t*>(entry.data());
    for (int i = 0; i < kRuleTextCount; ++i) {
        fu::writeShortString(std::span<std::uint8_t>(bytes + i * kRuleTextSize, kRuleTextSize),
                             texts[static_cast<std::size_t>(i)]);
    }
    return entry;
}

// The entry must hold at least kRuleEntrySize bytes, since the spans are laid over it without a
// check of its length; LoadRules drops shorter reads beforehand.
RuleTexts decodeRuleEntry(const QByteArray& entry) {
    RuleTexts texts;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(entry.constData());
    for (int i = 0; i < kRuleTextCount; ++i) {
        texts[static_cast<std::size_t>(i)] =
            fu::readShortString(std::span<const std::uint8_t>(bytes + i * kRuleTextSize, kRuleTextSize));
    }
    return texts;
}

}  // namespace measuring::formula
