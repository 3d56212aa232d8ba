/*
 * Fits parameters to a caller's residuals with Eigen's Levenberg–Marquardt solver. Problem adapts
 * the Residuals callback to Eigen's functor interface, and NumericalDiff supplies its Jacobian by
 * central differences. After the solve, the residuals and the Jacobian are evaluated once more at
 * the minimum. These give the chi-square and a covariance whose diagonal becomes the
 * uncertainties.
 */
#include "diagnosis/least_squares.h"

#include <algorithm>
#include <cmath>

#include <Eigen/Dense>
#include <unsupported/Eigen/LevenbergMarquardt>
#include <unsupported/Eigen/NumericalDiff>

namespace {

struct Problem : Eigen::DenseFunctor<double> {
  Problem(const Residuals &residuals, int parameters, int values)
      : Eigen::DenseFunctor<double>(parameters, values), residuals_(residuals),
        x_(static_cast<std::size_t>(parameters)), r_(static_cast<std::size_t>(values)) {}

  // Copies Eigen's vector into the std::vector buffers the callback takes. It zeroes r_ first, so
  // any residual the callback leaves unset counts as zero.
  int operator()(const InputType &x, ValueType &f) const {
    for (Eigen::Index i = 0; i < x.size(); ++i) {
      x_[static_cast<std::size_t>(i)] = x[i];
    }
    std::fill(r_.begin(), r_.end(), 0.0);
    residuals_(x_, r_);
    for (Eigen::Index i = 0; i < f.size(); ++i) {
      const double r = r_[static_cast<std::size_t>(i)];
      // A point the model cannot reach at these parameters weighs much,
      // not infinitely: the solver steps back from it.
      f[i] = std::isfinite(r) ? r : 1e6;
    }
    return 0;
  }

  const Residuals &residuals_;
  // Mutable because Eigen calls operator() as const. The buffers are reused on every call, so the
  // Jacobian's many evaluations allocate nothing.
  mutable std::vector<double> x_, r_;
};

} // namespace

LeastSquaresFit least_squares(const Residuals &residuals, std::vector<double> start,
                              int residual_count) {
  const int n = static_cast<int>(start.size());
  Problem problem(residuals, n, residual_count);
  Eigen::NumericalDiff<Problem, Eigen::Central> differentiated(problem);
  Eigen::LevenbergMarquardt<Eigen::NumericalDiff<Problem, Eigen::Central>> solver(differentiated);
  // The evaluation budget grows with the parameter count: 5 parameters allow 1200 calls.
  solver.setMaxfev(200 * (n + 1));
  Eigen::VectorXd x(n);
  for (int i = 0; i < n; ++i) {
    x[i] = start[static_cast<std::size_t>(i)];
  }
  const Eigen::LevenbergMarquardtSpace::Status status = solver.minimize(x);

  Eigen::VectorXd f(residual_count);
  problem(x, f);
  Eigen::MatrixXd jacobian(residual_count, n);
  differentiated.df(x, jacobian);
  const double chi_square = f.squaredNorm();
  // At least one degree of freedom, so a fit with as many parameters as residuals does not divide
  // by zero.
  const int freedom = std::max(1, residual_count - n);
  // Never below 1, so it can only inflate the uncertainties: 300 residuals, 5 parameters and a
  // chi-square of 590 give a factor of 2.
  const double spread = std::max(1.0, chi_square / freedom);
  const Eigen::MatrixXd curvature = jacobian.transpose() * jacobian;
  // A pseudoinverse, so a singular JᵀJ (a parameter no residual depends on) does not make the
  // inversion fail.
  const Eigen::MatrixXd covariance =
      curvature.completeOrthogonalDecomposition().pseudoInverse() * spread;

  LeastSquaresFit fit;
  fit.parameters.resize(static_cast<std::size_t>(n));
  fit.uncertainties.resize(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    fit.parameters[static_cast<std::size_t>(i)] = x[i];
    fit.uncertainties[static_cast<std::size_t>(i)] = std::sqrt(std::max(0.0, covariance(i, i)));
  }
  fit.chi_square = chi_square;
  fit.residual_count = residual_count;
  // Only improper input or a non-finite chi-square count as failure; reaching the evaluation limit
  // still reports converged.
  fit.converged = status != Eigen::LevenbergMarquardtSpace::ImproperInputParameters &&
                  std::isfinite(chi_square);
  return fit;
}
