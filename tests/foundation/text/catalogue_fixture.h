#pragma once
// Small language databases written for a test, and the database the build generated.

#include "foundation/text/language_database.h"

#include <QString>
#include <QTemporaryDir>

#include <array>
#include <ostream>
#include <utility>
#include <vector>

// Readable texts in test failures.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace catalogue_test {

struct Text {
    QString name;
    std::array<QString, foundation::text::kLanguageCount> texts;
};

// Writes a database of the texts (German, English, ...) to folder/file and returns its path.
QString writeDatabase(const QString& folder, const std::vector<Text>& texts,
                      const QString& file = QStringLiteral("LSWITCH.DBF"));
QString writeBytes(const QString& path, const QByteArray& bytes);

// The database the build generated from data/catalogue, and that source folder.
QString generatedDatabase();
QString catalogueFolder();

}  // namespace catalogue_test
