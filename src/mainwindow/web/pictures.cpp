/*
 * Turns a requested name into a picture kind and number, scales RGB pixels and puts finished image
 * bytes in place on disk. The resize works out one list of source pixels and weights per
 * destination column and one per row, so the sine work is not repeated for every pixel. The
 * functions share no state; unusable input comes back as None, an empty result or false.
 */
#include "mainwindow/web/pictures.h"

#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace mainwindow::web {

namespace {

constexpr int kThumbnailHeight = 100;
constexpr double kLobes = 3.0;

double sinc(double x) {
    if (x == 0.0)
        return 1.0;
    const double px = std::numbers::pi * x;
    return std::sin(px) / px;
}

double lanczos3(double x) {
    return std::abs(x) < kLobes ? sinc(x) * sinc(x / kLobes) : 0.0;
}

// Index k reflected into 0..n-1 at both edges.
int mirrored(int k, int n) {
    // A single pixel would make the period 0 and the modulo below a division by zero.
    if (n == 1)
        return 0;
    const int period = 2 * (n - 1);
    k %= period;
    if (k < 0)
        k += period;
    // With n = 5 the period is 8: k = -1 becomes 7 and then 1, and k = 5 becomes 3, so the edge
    // pixel itself is not repeated.
    return k < n ? k : period - k;
}

struct Contribution {
    std::vector<int> index;
    std::vector<double> weight;
};

// The source pixels and weights of every destination pixel along one axis.
std::vector<Contribution> contributions(int sourceLength, int destLength) {
    const double scale = static_cast<double>(sourceLength) / destLength;
    const double widen = std::max(scale, 1.0);
    const double support = kLobes * widen;
    std::vector<Contribution> out(static_cast<std::size_t>(destLength));
    for (int d = 0; d < destLength; ++d) {
        // Pixel centres lie at half positions. Shrinking 200 to 100 gives scale 2 and support 6;
        // for d = 0 the centre is 0.5, so k runs from -5 to 6 and the negative ones are mirrored.
        const double centre = (d + 0.5) * scale - 0.5;
        const int first = static_cast<int>(std::floor(centre - support)) + 1;
        const int last = static_cast<int>(std::ceil(centre + support)) - 1;
        Contribution& c = out[static_cast<std::size_t>(d)];
        double sum = 0.0;
        for (int k = first; k <= last; ++k) {
            const double w = lanczos3((k - centre) / widen);
            if (w == 0.0)
                continue;
            c.index.push_back(mirrored(k, sourceLength));
            c.weight.push_back(w);
            sum += w;
        }
        // Sampled weights need not add up to exactly 1; dividing by their sum keeps an evenly
        // coloured area at its value.
        for (double& w : c.weight)
            w /= sum;
    }
    return out;
}

std::uint8_t roundClamp(double v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

}  // namespace

PictureDocument classifyPicture(const QString& path) {
    QString name = QFileInfo(path).fileName();
    PictureDocument out;
    if (!name.startsWith(QLatin1Char('~'))) {
        if (name.toLower().contains(QStringLiteral("values")))
            out.kind = PictureKind::ValueList;
        return out;
    }
    const bool thumbnail = name.contains(QStringLiteral("thumb"));
    if (thumbnail)
        name.remove(name.indexOf(QStringLiteral("thumb")), 5);
    // "~12thumb.jpg" has become "~12.jpg" by now; cutting at the last dot leaves "~12", and the
    // text after the tilde gives 12.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    bool ok = false;
    const int number = name.mid(1).toInt(&ok);
    if (!ok)
        return out;
    out.kind = thumbnail ? PictureKind::Thumbnail : PictureKind::Diagram;
    out.number = number;
    return out;
}

QSize thumbnailSize(QSize size) {
    if (size.height() <= 0)
        return {};
    // 640 x 480 gives 133 x 100; a 1 x 1000 picture would round to width 0 and is held at 1.
    const int width = static_cast<int>(std::lround(static_cast<double>(size.width()) * kThumbnailHeight / size.height()));
    return {std::max(width, 1), kThumbnailHeight};
}

RgbPicture resizeLanczos3(const RgbPicture& source, int width, int height) {
    RgbPicture out;
    if (source.width < 1 || source.height < 1 || width < 1 || height < 1)
        return out;
    // Horizontal pass into an intermediate picture of the new width and the old height.
    const std::vector<Contribution> across = contributions(source.width, width);
    std::vector<std::uint8_t> middle(static_cast<std::size_t>(width) * 3 * static_cast<std::size_t>(source.height));
    for (int y = 0; y < source.height; ++y) {
        const std::uint8_t* row = source.rgb.data() + static_cast<std::size_t>(y) * 3 * source.width;
        std::uint8_t* outRow = middle.data() + static_cast<std::size_t>(y) * 3 * width;
        for (int x = 0; x < width; ++x) {
            const Contribution& c = across[static_cast<std::size_t>(x)];
            for (int ch = 0; ch < 3; ++ch) {
                double v = 0.0;
                for (std::size_t i = 0; i < c.index.size(); ++i)
                    v += c.weight[i] * row[c.index[i] * 3 + ch];
                outRow[x * 3 + ch] = roundClamp(v);
            }
        }
    }
    // Vertical pass.
    const std::vector<Contribution> down = contributions(source.height, height);
    out.width = width;
    out.height = height;
    out.rgb.resize(static_cast<std::size_t>(width) * 3 * static_cast<std::size_t>(height));
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    for (int y = 0; y < height; ++y) {
        const Contribution& c = down[static_cast<std::size_t>(y)];
        // Bytes of one channel lie exactly one stride apart from row to row, so this pass needs no
        // loop over channels.
        for (std::size_t x = 0; x < stride; ++x) {
            double v = 0.0;
            for (std::size_t i = 0; i < c.index.size(); ++i)
                v += c.weight[i] * middle[static_cast<std::size_t>(c.index[i]) * stride + x];
            out.rgb[static_cast<std::size_t>(y) * stride + x] = roundClamp(v);
        }
    }
    return out;
}

bool writePictureFile(const QString& path, const QByteArray& bytes) {
    const QFileInfo info(path);
    QTemporaryFile temporary(info.absolutePath() + QStringLiteral("/.picture-XXXXXX"));
    if (!temporary.open() || temporary.write(bytes) != bytes.size() || !temporary.flush())
        return false;
    temporary.close();
    // Temporary files are created for the owner alone; the rights are widened before the rename,
    // so the file is readable once it has its final name.
    temporary.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                             QFileDevice::ReadOther);
    // rename(2) replaces a file or a symbolic link named path in one step; readers of the old file
    // keep reading it whole.
    if (std::rename(QFile::encodeName(temporary.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return false;
    // On the early returns above the destructor deletes the temporary file; after the rename its
    // old name is gone.
    temporary.setAutoRemove(false);
    return true;
}

}  // namespace mainwindow::web
