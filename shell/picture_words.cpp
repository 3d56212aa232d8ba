#include "shell/picture_words.h"

#include "engine/cp1252.h"
#include "platform/accessibility.h"

namespace {
constexpr int kMainDialog = 3354, kLevel2Dialog = 32381, kAboutDialog = 2736;
constexpr int kPicture = 1638, kAboutIcon = -1;

constexpr const char *kChip = "Puce 555"_cp1252;
constexpr const char *kChipOnBoard =
    "Un 555 à huit pattes sur son circuit imprimé, entre une résistance et un "
    "condensateur. Cliquez dessus : les héros du jour vous attendent."_cp1252;

constexpr AccessibleText kPictureWords[] = {
    {kMainDialog, kPicture, kChip, kChipOnBoard},
    {kLevel2Dialog, kPicture, kChip, kChipOnBoard},
    {kAboutDialog, kAboutIcon, kChip, "La puce de la release, celle qui fait tout."_cp1252},
};
} // namespace

void describe_pictures() { set_accessible_texts(kPictureWords); }
