# The Debian package: cpack -G DEB in the build tree makes
# adsr555_<version>_<architecture>.deb. Its Depends come from the libraries
# the programs are linked with (dpkg-shlibdeps), so they are the real ones.

# A sanitizer build is for the tests only: its programs need the sanitizers'
# run-time libraries and run slowly, so no package is made from it.
if(ADSR555_SANITIZE)
  message(STATUS "No Debian package from a sanitizer build")
  return()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME adsr555)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Les Héros du Jour")
set(CPACK_PACKAGE_CONTACT "Les Héros du Jour <heros-du-jour@adsr555.invalid>" CACHE STRING
    "Maintainer of the Debian package, as Name <address>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "resistor calculator for a 555-timer ADSR envelope generator")
# The summary makes the first line of the Description field, this its body.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A desktop calculator, in French, for electronics students: it sizes the
resistors of an ADSR envelope generator (attack, decay, sustain, release)
built around a 555 timer, checks values worked out by hand, and computes the
resistors to put in parallel with standard potentiometers. It comes with
adsr555-calc, which replays scripted sessions on the command line and prints
the results as JSON Lines.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The dialogs are laid out for Tahoma; fonts-wine has a font of the same
# metrics, and without it they fall back to another font.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-wine)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
