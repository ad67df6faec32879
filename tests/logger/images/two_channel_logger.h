#pragma once
// A stored logger image and a copy of it, shared by the tests that compare or audit two images.

#include "logger/images/image_factory.h"

#include <memory>

namespace logger::images::fixtures {

inline std::unique_ptr<TIxon200> copyOf(const TIxon200& image) {
    auto copy = createImage(image.kind());
    copy->Assign(image);
    return copy;
}

// A two-channel logger of the new layout with sampling 10 s and storage 60 s on both channels.
inline std::unique_ptr<TIxon200> logger200() {
    auto image = createImage(ImageKind::Ixon200);
    image->Setkennung(12);
    image->Setsw_version(61);
    for (int n = 1; n <= 2; ++n) {
        image->getKanal(n)->setDarstellungsgroesse_max(100.0f);
        image->getKanal(n)->setAbtastRate(10000);
        image->getKanal(n)->setSpeicherRate(60000);
    }
    return image;
}

}  // namespace logger::images::fixtures
