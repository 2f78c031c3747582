// The booking dialog, in which one booking is entered or changed (and saved).
#pragma once
#include <string>

// booking: a booking text, or a date alone for a new booking. Returns the new booking text after
// OK, "" after Delete, the booking passed in after Cancel (and after OK without a change).
// clientFile receives the client file of the last client or vehicle fetched in the dialog and
// is untouched otherwise. saveResult (optional) receives SaveBooking's result when the dialog
// saved, so the caller can tell a booking that another workstation had changed (the dialog then
// gives back the booking passed in).
std::string EditBooking(const std::string& booking, std::string& clientFile, int* saveResult = nullptr);
