#pragma once

// A small nonlinear least-squares fit, Levenberg–Marquardt's, as Eigen's
// solver does it, with the parameters' covariance from the Jacobian at the
// minimum: what every fit of a measured curve here goes through.

#include <functional>
#include <vector>

// The residuals (model minus data, each divided by its own uncertainty)
// for the parameters.
using Residuals =
    std::function<void(const std::vector<double> &parameters, std::vector<double> &residuals)>;

struct LeastSquaresFit {
  std::vector<double> parameters;
  // Standard uncertainties: the covariance's diagonal, scaled by the
  // residuals' own spread when it is larger than the one they were divided
  // by (a model a little off, or noise larger than said).
  std::vector<double> uncertainties;
  double chi_square;  // the sum of the squared residuals at the minimum
  int residual_count; //
  bool converged;
};

LeastSquaresFit least_squares(const Residuals &residuals, std::vector<double> start,
                              int residual_count);
