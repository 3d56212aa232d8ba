#include "tests/simulator/reference_timer.h"

#include <sstream>

namespace {

// The chip, block by block. Node names say what a node is; q is the
// flip-flop's output that is high while the 555's output is high, qb its
// complement.
constexpr const char *kBlocks = R"(* Polarisation : un miroir PNP et un miroir NPN
Qbp bp bp vcc QP
Rbias bp bn 100k
Qbn bn bn gnd QN
* Comparateur du seuil (THR contre CV), entrées Darlington
Qa1 vcc thr a1 QN
Qa2 ca a1 tail QN
Qb1 vcc cv b1 QN
Qb2 vcc b1 tail QN
Qtail tail bn gnd QN
Qma ca ca vcc QP
Qmb rs ca vcc QP
Qrs rs bn gnd QN 0.5
Qr q rs gnd QN
* Comparateur du trigger (TRIG contre CV/2), entrées PNP
Rt1 vcc t1 200k
Qt1 gnd trig t1 QP
Rt2 vcc t2 200k
Qt2 gnd half t2 QP
Qttail ttail bp vcc QP
Qc st t1 ttail QP
Qd gnd t2 ttail QP
Qst st bn gnd QN 0.5
Qs qb st gnd QN
* RESET : sous 0,7 V il remet à zéro et fait taire le trigger
Rri reset ri 10k
Qri nr ri gnd QN
Rnr vcc nr 20k
Rr1 nr r1 20k
Qrr q r1 gnd QN
Rr2 nr r2 20k
Qrt st r2 gnd QN
* Bascule
Rf1 vcc qb 20k
Rbf1 q f1 20k
Qf1 qb f1 gnd QN
Rf2 vcc q 20k
Rbf2 qb f2 20k
Qf2 q f2 gnd QN
* Sortie : Darlington en haut, 3,9 k entre base et émetteur du second
Rp qb pd 10k
Qpd drv pd lo QN
Rlo lo gnd 10k
Qlo out lo gnd QN 4
Rdrv vcc drv 4.7k
Qdrv vcc drv pair QDRV
Qout vcc pair out QOUT
Rpair pair out 3.9k
* Décharge
Rdd qb dd 10k
Rddc vcc ddc 1k
Qdd ddc dd db QN
Rdb db gnd 10k
Qdis dis db gnd QDIS
)";

// Generic junction transistors: round figures of small-signal integrated
// parts; the output's and the discharge's larger, with their resistance.
constexpr const char *kModels =
    R"(.model QN NPN(IS=2e-15 BF=200 VAF=100 IKF=0.05 RB=50 RE=0.5 RC=5 CJE=1p CJC=1p TF=0.5n TR=50n)
.model QP PNP(IS=2e-15 BF=50 VAF=50 RB=100 RC=10 CJE=1p CJC=1p TF=20n TR=100n)
.model QDRV NPN(IS=1.7e-15 BF=200 VAF=100 IKF=0.05 RB=50 RE=0.5 RC=5 CJE=1p CJC=1p TF=0.5n TR=50n)
.model QOUT NPN(IS=6e-15 BF=150 VAF=100 IKF=0.5 RB=10 RE=6.23 RC=2 CJE=4p CJC=4p TF=0.5n TR=50n)
.model QDIS NPN(IS=8e-15 BF=200 VAF=100 IKF=0.2 RB=10 RE=0.1 RC=9.6 CJE=4p CJC=4p TF=0.5n TR=50n)
)";

} // namespace

std::string reference_timer(double threshold_shift) {
  // The divider's 5 kilohm legs; the top one sets the threshold.
  const double top = 10e3 * (1 / (2.0 / 3 + threshold_shift) - 1);
  std::ostringstream text;
  text.precision(9);
  text << "* 555 bipolaire, transistor par transistor\n"
       << ".subckt T555 gnd trig out reset cv thr dis vcc\n"
       << "Rtop vcc cv " << top << "\nRmid cv half 5k\nRlow half gnd 5k\n"
       << kBlocks << kModels << ".ends\n";
  return text.str();
}

std::string with_reference_timer(const NetlistRequest &request) {
  std::string circuit = spice_circuit(request);
  const std::size_t start = circuit.find(".subckt T555");
  const std::size_t end = circuit.find(".ends\n", start);
  if (start == std::string::npos || end == std::string::npos) {
    return circuit;
  }
  return circuit.replace(start, end + 6 - start, reference_timer(request.build.threshold_shift));
}

Result<SimulatedEnvelope> simulate_with_reference_timer(const NetlistRequest &request) {
  return simulate_circuit(with_reference_timer(request));
}
