#pragma once
// The repeat of a held UP or DOWN in the menu lists (song list, credits):
// after half a second of holding, one more step each time the held time
// passes another tenth of a second.
struct HeldSelection {
    // Adds elapsed to holdTime and gives the steps to move in this frame
    // (0 before the first half second and between the tenths).
    static int repeatSteps(double& holdTime, double elapsed);
};
