#include "CanvasDescription.h"

#include <cmath>
#include <string>

#include "View.h"

namespace {

// "od 1 tocke", "od 3 tocke", "od 5 tocaka", "od 21 tocke": the genitive a number asks for.
const char* pointsAfter(int n) {
    const int last = n % 10;
    const int lastTwo = n % 100;
    // The teens are excepted: 12 and 112 end in 2 yet take "tocaka", while 22 takes "tocke".
    return last >= 1 && last <= 4 && !(lastTwo >= 11 && lastTwo <= 14) ? "tocke" : "tocaka";
}

// "1 put", "3 puta", "11 puta", "21 put".
const char* times(int n) { return n % 10 == 1 && n % 100 != 11 ? "put" : "puta"; }

// The scale as a reader says it: one decimal, with a comma, below 10 ("1,3", "7,9"), whole from
// there on ("13", "1000"), and no ",0" ("2", "10"); and the word after it: "puta" after a decimal,
// after a whole number as after a count of refinements.
std::string scaleWords(int level) {
    const double scale = zoomScale(level);
    const long tenths = scale < 9.95 ? std::lround(scale * 10) : std::lround(scale) * 10;
    const long whole = tenths / 10;
    if (tenths % 10 != 0) {
        return std::to_string(whole) + "," + std::to_string(tenths % 10) + " puta";
    }
    return std::to_string(whole) + " " + times(static_cast<int>(whole));
}

}  // namespace

std::string describeCanvas(const CanvasFacts& f) {
    std::string text;
    if (f.curveDrawn && f.pointCount > 0 && f.placedCount == f.pointCount) {
        text = "Krivulja stupnja " + std::to_string(f.degree) + " je nacrtana iz " +
               std::to_string(f.pointCount) + " " + pointsAfter(f.pointCount) + ".";
        text += f.refinements > 0 ? " Profinjena je " + std::to_string(f.refinements) + " " +
                                        times(f.refinements) + "."
                                  : " Nije profinjena.";
    } else if (f.pointCount <= 0 && f.placedCount <= 0) {
        text = "Nema tocaka. Upisite broj tocaka i potvrdite ga.";
    } else {
        text = "Postavljeno je " + std::to_string(f.placedCount) + " od " +
               std::to_string(f.pointCount) + " " + pointsAfter(f.pointCount) + ".";
        if (f.placedCount >= f.pointCount) text += " Krivulja jos nije nacrtana.";
    }
    if (f.zoomLevel > 0) text += " Prikaz je uvecan " + scaleWords(f.zoomLevel) + ".";
    if (f.cursorOn >= 0) {
        const std::string point = std::to_string(f.cursorOn + 1);
        text += f.picked ? " Odabrana je tocka " + point + "; strelice je pomicu."
                         : " Kursor je na tocki " + point + ".";
    }
    return text;
}
