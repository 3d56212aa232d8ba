#pragma once

// What a screen reader says of the program's pictures, which show no text,
// and of the controls whose labels do not name them well.
void describe_controls();
