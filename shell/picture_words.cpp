#include "shell/picture_words.h"

#include "codepage/cp1252.h"
#include "platform/accessibility.h"
#include "resources/resource_ids.h"

namespace {
constexpr int kAboutIcon = IDC_STATIC; // the about box's icon has no number of its own

constexpr const char *kChip = "Puce 555"_cp1252;
constexpr const char *kChipOnBoard =
    "Un 555 à huit pattes sur son circuit imprimé, entre une résistance et un "
    "condensateur. Cliquez dessus : les héros du jour vous attendent."_cp1252;

constexpr AccessibleText kPictureWords[] = {
    {IDD_MAIN, IDC_PICTURE, kChip, kChipOnBoard},
    {IDD_LEVEL2, IDC_PICTURE, kChip, kChipOnBoard},
    {IDD_ABOUT, kAboutIcon, kChip, "La puce de la release, celle qui fait tout."_cp1252},
    // The keyboard is named by its label; this says how to play it.
    {IDD_ENVELOPE, IDC_ENVELOPE_KEYBOARD, "",
     "Tant qu'il a le focus, la rangée du milieu joue les notes de do à mi, celle du dessus "
     "les dièses, les chiffres 1 à 6 changent d'octave. Une touche tenue, c'est la gate."_cp1252},
};
} // namespace

void describe_pictures() { set_accessible_texts(kPictureWords); }
