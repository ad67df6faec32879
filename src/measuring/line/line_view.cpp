/*
 * Passes each read of the view to the same-named method of the line behind line_, and adds no
 * logic, cache or copy of its own. The bodies stand here and not in the header because they need
 * TDLine defined, while readers see it only declared. Nothing is kept between calls, so each
 * result shows the line at the moment of its call. GetStatistics and BerechneVarianz differ from
 * the rest: they call non-const methods of the line and cast the constness of line_ away to do so.
 */
#include "measuring/line/line_view.h"

#include "measuring/line/dline.h"

namespace measuring::line {

std::int32_t TDLineView::LineHandle() const {
    return line_->identity().LineHandle;
}

bool TDLineView::NeedToSave() const {
    return line_->NeedToSave();
}

std::int32_t TDLineView::getEinheit() const {
    return line_->getEinheit();
}

std::uint8_t TDLineView::getNkStellen() const {
    return line_->getNkStellen();
}

std::int16_t TDLineView::getGeraet() const {
    return line_->getGeraet();
}

std::int16_t TDLineView::getKanalNumber() const {
    return line_->getKanalNumber();
}

// The flag is handed on unread; ThisChannelAvailable() in the header is this call with flag 1.
bool TDLineView::IstKanalAktiviert(std::uint8_t flag) const {
    return line_->IstKanalAktiviert(flag);
}

bool TDLineView::getisFormel() const {
    return line_->getisFormel();
}

bool TDLineView::getIsNormalChannel() const {
    return line_->getIsNormalChannel();
}

bool TDLineView::getIsSumme() const {
    return line_->getIsSumme();
}

std::uint8_t TDLineView::GetForceNewDia() const {
    return line_->GetForceNewDia();
}

QString TDLineView::getErstelletext(std::int32_t mask) const {
    return line_->getErstelletext(mask);
}

QString TDLineView::MyFormat(double value) const {
    return line_->MyFormat(value);
}

QString TDLineView::FormatIt(double value) const {
    return line_->FormatIt(value);
}

QString TDLineView::getFormated(std::uint8_t kind) const {
    return line_->getFormated(kind);
}

// The mutex is the line's own and recursive, so a thread that holds it can still call the other
// reads here, which lock it again. With a plain mutex that would deadlock.
std::recursive_mutex& TDLineView::Lock() const {
    return line_->Lock();
}

// Samples count from 1, so the result is also the index of the newest sample: with 5 samples the
// valid indices are 1 to 5.
std::int32_t TDLineView::getAnzahl() const {
    return line_->getAnzahl();
}

void TDLineView::getDaten(std::int32_t index, TWertRecord& record) const {
    line_->getDaten(index, record);
}

void TDLineView::LowGetDaten(std::int32_t index, TWertRecord& record) const {
    line_->LowGetDaten(index, record);
}

// The size of out says how many samples are wanted: first 11 with a span of 20 asks for indices 11
// to 30. A span owns nothing, so the caller sizes the buffer before the call.
void TDLineView::getDatenRange(std::int32_t first, std::span<TWertRecord> out, bool storedTimes) const {
    line_->getDatenRange(first, out, storedTimes);
}

double TDLineView::getDatenWert(std::int32_t index) const {
    return line_->getDatenWert(index);
}

std::int32_t TDLineView::getDatenTime(std::int32_t index) const {
    return line_->getDatenTime(index);
}

std::int32_t TDLineView::getMSecTime(std::int32_t index) const {
    return line_->getMSecTime(index);
}

std::int32_t TDLineView::GetOffset(std::uint8_t zeroBased) const {
    return line_->GetOffset(zeroBased);
}

std::int32_t TDLineView::getDatenTimeZB(std::uint8_t zeroBased, std::int32_t index) const {
    return line_->getDatenTimeZB(zeroBased, index);
}

// Both times come from one call and so from one state of the line, which two separate time reads
// would not ensure.
void TDLineView::GetErsteUndLetzteZeit(std::uint8_t zeroBased, std::int32_t& first,
                                       std::int32_t& last) const {
    line_->GetErsteUndLetzteZeit(zeroBased, first, last);
}

bool TDLineView::getMSecUsed() const {
    return line_->getMSecUsed();
}

std::int32_t TDLineView::findIndexAtOrAfter(std::int32_t time) const {
    return line_->findIndexAtOrAfter(time);
}

// reportInterval asks with before 0 for the start of an interval and with 1 for its end, so that
// the two indices enclose the samples inside it.
std::int32_t TDLineView::FindIndex(std::int32_t time, std::uint8_t before) const {
    return line_->FindIndex(time, before);
}

bool TDLineView::Suche(std::int32_t time, std::int32_t& index) const {
    return line_->Suche(time, index);
}

void TDLineView::getWertAnZeitZB(std::uint8_t zeroBased, std::int32_t time, TWertAnZeitRecord& out) const {
    line_->getWertAnZeitZB(zeroBased, time, out);
}

void TDLineView::getWertAnZeitZBmSec(std::uint8_t zeroBased, std::int32_t time, TWertAnZeitRecord& out,
                                     std::int32_t ms) const {
    line_->getWertAnZeitZBmSec(zeroBased, time, out, ms);
}

void TDLineView::TimeMonsterListFuellen(std::uint8_t zeroBased, stats::tMonsterList<TTimeEntry>& list,
                                        std::uint8_t onlyInjured) const {
    line_->TimeMonsterListFuellen(zeroBased, list, onlyInjured);
}

// This is a reference into the line and no snapshot. What it shows can change once Lock() is
// released, so a walk over the store belongs inside one hold.
const SampleStore& TDLineView::store() const {
    return line_->store();
}

TWordRange TDLineView::wordRange() const {
    return line_->wordRange();
}

void TDLineView::getLastReceived(TDisplayRecord& out) const {
    line_->getLastReceived(out);
}

std::int32_t TDLineView::GetLastTime() const {
    return line_->GetLastTime();
}

double TDLineView::getLastValue() const {
    return line_->getLastValue();
}

void TDLineView::getOnlinestat(TStatistics& out) const {
    line_->getOnlinestat(out);
}

bool TDLineView::ErrorsOccured() const {
    return line_->ErrorsOccured();
}

std::uint8_t TDLineView::limitState(double value) const {
    return line_->limitState(value);
}

bool TDLineView::istGMinVerletzt(double value) const {
    return line_->istGMinVerletzt(value);
}

bool TDLineView::istGMAxVerletzt(double value) const {
    return line_->istGMAxVerletzt(value);
}

bool TDLineView::IstUeberhauptWasVerletzt(double value) const {
    return line_->IstUeberhauptWasVerletzt(value);
}

// Asking for the window's statistics fills the line's statistics cache and its past-violation marks;
// both are derived from the stored samples and guarded by the line's lock, so a reader that asks
// changes nothing the line stores or shows.
void TDLineView::GetStatistics(std::uint8_t extendByLimits, TStatistics& out) const {
    // The cast is needed because line_ points to a const TDLine and the line's method is not
    // const. It is well defined only as long as the TDLine object itself was not created const.
    const_cast<TDLine*>(line_)->GetStatistics(extendByLimits, out);
}

// Needs the same cast as GetStatistics. The line gets out by non-const reference, so it can write
// there besides returning a number.
double TDLineView::BerechneVarianz(TStatistics& out) const {
    return const_cast<TDLine*>(line_)->BerechneVarianz(out);
}

double TDLineView::GetWholeStatisticMittel() const {
    return line_->GetWholeStatisticMittel();
}

double TDLineView::GetWholeStatisticMin() const {
    return line_->GetWholeStatisticMin();
}

double TDLineView::GetWholeStatisticMax() const {
    return line_->GetWholeStatisticMax();
}

bool TDLineView::getPastMaxInjured() const {
    return line_->getPastMaxInjured();
}

bool TDLineView::getPastMinInjured() const {
    return line_->getPastMinInjured();
}

bool TDLineView::getpastBroken() const {
    return line_->getpastBroken();
}

bool TDLineView::getNowMaxInjured() const {
    return line_->getNowMaxInjured();
}

bool TDLineView::getNowMinInjured() const {
    return line_->getNowMinInjured();
}

bool TDLineView::getNowBroken() const {
    return line_->getNowBroken();
}

std::int32_t TDLineView::getmittlereZyklusZeit() const {
    return line_->getmittlereZyklusZeit();
}

double TDLineView::MKTinLineDim(double kelvin) const {
    return line_->MKTinLineDim(kelvin);
}

double TDLineView::GetValue(std::uint8_t kind) const {
    return line_->GetValue(kind);
}

// One call gives both limits from one state, whereas GetValue(1) followed by GetValue(2) could
// straddle a change. A limit may be a marker for "not set", so test it with compWrongData before
// comparing.
void TDLineView::getLVRecord(double& lower, double& upper) const {
    line_->getLVRecord(lower, upper);
}

// The pre-limits come one per call, so a matching pair needs Lock() held around this and
// GetPreMax.
double TDLineView::GetPreMin() const {
    return line_->GetPreMin();
}

double TDLineView::GetPreMax() const {
    return line_->GetPreMax();
}

// The settings are the line's live ones, readable but not editable through this reference.
const TDLineDisplay& TDLineView::display() const {
    return line_->display();
}

std::uint8_t TDLineView::GetAchse(std::int32_t key) const {
    return line_->GetAchse(key);
}

void TDLineView::getStatAchse(int number, TStatAchse& out) const {
    line_->getStatAchse(number, out);
}

}  // namespace measuring::line
