#pragma once

// What a screen reader says of the program's pictures, which show no text.
void describe_pictures();
