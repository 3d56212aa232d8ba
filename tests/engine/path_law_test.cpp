// The law of C's charging and discharging paths: a resistance, a diode, the
// bipolar 555's Darlington, alone or in series.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/path_law.h"
#include "engine/timer_models.h"

namespace {

struct PathCase {
  const char *name;
  PathLaw path;
  double backwards; // what it passes a few volts backwards: its smallest saturation current
};

const PathCase kPaths[] = {
    {"resistor", {{}, 4700}, 0},
    {"diode",
     {{kSmallSignalJunction}, 4700 + kSmallSignalDiode.series_ohms},
     kSmallSignalDiode.saturation_current},
    // The Darlington's driver blocks first: its junction is far smaller.
    {"output and diode",
     {{kSmallSignalJunction}, 9100.75 + 0.568, timer_model("ne555")->output.darlington},
     timer_model("ne555")->output.darlington.driver.scale_amperes},
    {"diode alone",
     {{kSmallSignalJunction}, kSmallSignalDiode.series_ohms},
     kSmallSignalDiode.saturation_current},
};

// The current for a voltage gives that voltage back, forwards and
// backwards, and the conductance is the slope of the current.
TEST(PathLaw, CurrentAndVoltageAreInverses) {
  for (const PathCase &c : kPaths) {
    for (const double volts : {-5.0, -0.1, 1e-6, 0.2, 0.6, 3.0, 14.0}) {
      const PathCurrent current = c.path.current(volts);
      const bool saturated = volts < -1 && c.backwards > 0;
      if (saturated) {
        // A few volts backwards a diode passes its saturation current, to
        // the last digit.
        EXPECT_DOUBLE_EQ(current.amperes, -c.backwards) << c.name;
        continue;
      }
      EXPECT_NEAR(c.path.volts(current.amperes), volts, 1e-9 * (1 + std::abs(volts)))
          << c.name << " " << volts;
      const double dv = 1e-6 * (1 + std::abs(volts));
      const double slope =
          (c.path.current(volts + dv).amperes - c.path.current(volts - dv).amperes) / (2 * dv);
      EXPECT_NEAR(current.siemens, slope, 1e-4 * slope) << c.name << " " << volts;
    }
  }
}

// Without a diode the time between two currents is R·C·ln(I0/I): the
// formulas' exponential.
TEST(PathLaw, AResistorAloneIsTheExponential) {
  const PathLaw resistor{{}, 4700};
  EXPECT_NEAR(resistor.seconds(10e-6, 2e-3, 1e-3), 4700 * 10e-6 * std::log(2.0), 1e-15);
  EXPECT_NEAR(resistor.amperes_after(10e-6, 2e-3, 4700 * 10e-6), 2e-3 / std::exp(1.0), 1e-15);
}

// The time to a current and the current after a time are inverses, over
// the currents this circuit sees and far below them; a diode's slope makes
// the tail longer than the resistor's alone.
TEST(PathLaw, TimeAndCurrentAreInverses) {
  for (const PathCase &c : kPaths) {
    for (const double to : {5e-4, 1e-5, 1e-8}) {
      const double from = 1e-3;
      const double seconds = c.path.seconds(10e-6, from, to);
      EXPECT_NEAR(c.path.amperes_after(10e-6, from, seconds), to, 1e-9 * to) << c.name;
      if (c.path.drops[0].volts_per_e > 0) {
        const PathLaw resistor{{}, c.path.ohms};
        EXPECT_GT(seconds, resistor.seconds(10e-6, from, to)) << c.name;
      }
    }
    EXPECT_EQ(c.path.amperes_after(10e-6, 1e-3, 0), 1e-3) << c.name;
  }
}

// The bipolar 555's output at the currents this circuit draws, as fitted.
TEST(PathLaw, TheBipolarOutputDropsAsFitted) {
  const TimerModel &ne555 = *timer_model("ne555");
  EXPECT_NEAR(output_drop(ne555, 15, 0.09e-3), 0.99, 0.005);
  EXPECT_NEAR(output_drop(ne555, 15, 0.9e-3), 1.32, 0.005);
  EXPECT_NEAR(output_drop(ne555, 15, 100e-3), 2.07, 0.005);
  // A CMOS 555's transistor: 100 ohms from 15 V, 200 ohms from 5 V.
  const TimerModel &cmos = *timer_model("cmos");
  EXPECT_NEAR(output_drop(cmos, 15, 1e-3), 0.1, 1e-9);
  EXPECT_NEAR(output_drop(cmos, 5, 1e-3), 0.2, 1e-9);
}

} // namespace
