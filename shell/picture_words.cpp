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

constexpr AccessibleText kProgramWords[] = {
    {IDD_MAIN, IDC_PICTURE, kChip, kChipOnBoard},
    {IDD_LEVEL2, IDC_PICTURE, kChip, kChipOnBoard},
    {IDD_ABOUT, kAboutIcon, kChip, "La puce de la release, celle qui fait tout."_cp1252},
    // The tables and fields whose labels say too little or too much.
    {IDD_PARTS, IDC_PARTS_TABLE, "Tableau des pièces"_cp1252,
     "Les pièces à acheter : la valeur exacte, les valeurs de la série autour, celle qu'on "
     "choisit, et pour les potards la résistance à mettre en parallèle."_cp1252},
    {IDD_PARTS, IDC_PARTS_STAGES, "Tableau des étages"_cp1252,
     "Pour chaque étage : le cahier des charges, ce que donnent les pièces, et le pire cas avec "
     "des pièces imparfaites."_cp1252},
    {IDD_PARTS, IDC_PARTS_VERDICTS, "Verdicts"_cp1252,
     "Ce que disent les tableaux, en toutes lettres : les tolérances, le pire cas, le Monte "
     "Carlo et la conception robuste."_cp1252},
    {IDD_PARTS, IDC_TOLERANCE_R, "Tolérance des résistances en %"_cp1252, ""},
    {IDD_PARTS, IDC_TOLERANCE_C_MINUS, "Tolérance de C en dessous, en %"_cp1252, ""},
    {IDD_PARTS, IDC_TOLERANCE_C_PLUS, "Tolérance de C au-dessus, en %"_cp1252, ""},
    // The plot's description is its window text: what it shows, kept up to date.
    {IDD_ENVELOPE, IDC_ENVELOPE_PLOT, "Courbe de l'enveloppe"_cp1252, ""},
    // The keyboard is named by its label; this says how to play it.
    {IDD_ENVELOPE, IDC_ENVELOPE_KEYBOARD, "",
     "Tant qu'il a le focus, la rangée du milieu joue les notes de do à mi, celle du dessus "
     "les dièses, les chiffres 1 à 6 changent d'octave. Une touche tenue, c'est la gate."_cp1252},
};
} // namespace

void describe_controls() { set_accessible_texts(kProgramWords); }
