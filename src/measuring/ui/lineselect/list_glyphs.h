/*
 * Gives the tool bar's button pictures the look of a value without storing any of them: reads and
 * writes go straight through to the live buttons. The named accessors fix the option and call the
 * four general ones, which look the button up in the bar. Assigning a holder therefore changes the
 * target bar's buttons, not a stored copy. Where strip and count are both set, the strip goes
 * first, because a new strip guesses its count anew.
 */
#pragma once
// `TCustomListGlyphs`: the tool bar's button glyphs as one value. A holder is bound to one tool bar;
// its sixteen properties (a glyph strip and its image count per button) read and write that tool
// bar's buttons directly. Assigning one holder to another copies all sixteen into the other's bar.

#include "measuring/ui/lineselect/vn_toolbar.h"

#include <QImage>

namespace measuring::lineselect {

class TCustomListGlyphs {
public:
    // Keeps a reference and copies nothing, so the tool bar has to outlive the holder.
    explicit TCustomListGlyphs(TVNToolbar& toolbar) : toolbar_(toolbar) {}
    // A copied holder would be a second handle on the same bar, not a second set of pictures;
    // glyphs move by assignment between two holders that are already bound.
    TCustomListGlyphs(const TCustomListGlyphs&) = delete;
    // `Assign`: copies the other holder's glyphs into this holder's tool bar.
    TCustomListGlyphs& operator=(const TCustomListGlyphs& other);

    // The option indexes the bar's button array without a range check, so it has to be one of the
    // eight enumerators.
    QImage Glyph(THeaderButtonVisibleOption button) const { return toolbar_.button(button)->Glyph(); }
    // A count set before this call may be replaced by the guess, so set NumGlyphs afterwards.
    void SetGlyph(THeaderButtonVisibleOption button, const QImage& strip) { toolbar_.button(button)->SetGlyph(strip); }
    int NumGlyphs(THeaderButtonVisibleOption button) const { return toolbar_.button(button)->NumGlyphs(); }
    void SetNumGlyphs(THeaderButtonVisibleOption button, int n) { toolbar_.button(button)->SetNumGlyphs(n); }

    QImage HeaderShowGlyph() const { return Glyph(hbShowHeaderVisible); }
    void SetHeaderShowGlyph(const QImage& g) { SetGlyph(hbShowHeaderVisible, g); }
    int HeaderShowNumGlyphs() const { return NumGlyphs(hbShowHeaderVisible); }
    void SetHeaderShowNumGlyphs(int n) { SetNumGlyphs(hbShowHeaderVisible, n); }
    QImage SelectAllGlyph() const { return Glyph(hbSelectAllVisible); }
    void SetSelectAllGlyph(const QImage& g) { SetGlyph(hbSelectAllVisible, g); }
    int SelectAllNumGlyphs() const { return NumGlyphs(hbSelectAllVisible); }
    void SetSelectAllNumGlyphs(int n) { SetNumGlyphs(hbSelectAllVisible, n); }
    QImage AsStandardGlyph() const { return Glyph(hbSetAsStandardVisible); }
    void SetAsStandardGlyph(const QImage& g) { SetGlyph(hbSetAsStandardVisible, g); }
    int AsStandardNumGlyphs() const { return NumGlyphs(hbSetAsStandardVisible); }
    void SetAsStandardNumGlyphs(int n) { SetNumGlyphs(hbSetAsStandardVisible, n); }
    // Belongs to the button that resets the column layout to the standard, not to the one that
    // shows the header.
    QImage ResetHeaderGlyph() const { return Glyph(hbResetLayoutVisible); }
    void SetResetHeaderGlyph(const QImage& g) { SetGlyph(hbResetLayoutVisible, g); }
    int ResetHeaderNumGlyphs() const { return NumGlyphs(hbResetLayoutVisible); }
    void SetResetHeaderNumGlyphs(int n) { SetNumGlyphs(hbResetLayoutVisible, n); }
    QImage ResetSortingGlyph() const { return Glyph(hbResetSortVisible); }
    void SetResetSortingGlyph(const QImage& g) { SetGlyph(hbResetSortVisible, g); }
    int ResetSortingNumGlyphs() const { return NumGlyphs(hbResetSortVisible); }
    void SetResetSortingNumGlyphs(int n) { SetNumGlyphs(hbResetSortVisible, n); }
    QImage CheckAllSelectedGlyph() const { return Glyph(hbCheckAllVisible); }
    void SetCheckAllSelectedGlyph(const QImage& g) { SetGlyph(hbCheckAllVisible, g); }
    int CheckAllSelectedNumGlyphs() const { return NumGlyphs(hbCheckAllVisible); }
    void SetCheckAllSelectedNumGlyphs(int n) { SetNumGlyphs(hbCheckAllVisible, n); }
    QImage UnCheckAllSelectedGlyph() const { return Glyph(hbUnCheckAllVisible); }
    void SetUnCheckAllSelectedGlyph(const QImage& g) { SetGlyph(hbUnCheckAllVisible, g); }
    int UnCheckAllSelectedNumGlyphs() const { return NumGlyphs(hbUnCheckAllVisible); }
    void SetUnCheckAllSelectedNumGlyphs(int n) { SetNumGlyphs(hbUnCheckAllVisible, n); }
    // The push pin's strip; that button is down while auto-hide is off.
    QImage ToggleAutoHideGlyph() const { return Glyph(hbPushPinVisible); }
    void SetToggleAutoHideGlyph(const QImage& g) { SetGlyph(hbPushPinVisible, g); }
    int ToggleAutoHideNumGlyphs() const { return NumGlyphs(hbPushPinVisible); }
    void SetToggleAutoHideNumGlyphs(int n) { SetNumGlyphs(hbPushPinVisible, n); }

private:
    // Assignment cannot rebind this reference: the holder stays with its bar and only the glyphs
    // travel.
    TVNToolbar& toolbar_;
};

}  // namespace measuring::lineselect
