/*
 * Turns result codes into readable text and builds the messages carried by the sound layer's
 * exceptions. The code lookup has a text for every input, so the message builder can append it
 * without a check. The messages are put together from a step name given by the caller and a fixed
 * ending or the looked-up text.
 */
#include "sound/direct_x_errors.h"

namespace zorbrix {

// Returns string literals, which live as long as the program and must not be freed.
const char* DirectSoundResultText(std::int32_t result) {
    // Error codes have the top bit set and are negative as int32_t: kDSErrInvalidParam is
    // -2147024809. The cast brings back 0x80070057, so the labels can be written in the usual
    // hexadecimal form.
    switch (static_cast<std::uint32_t>(result)) {
        case 0:
            return "The request completed successfully.";
        case 0x80004001u:
            return "The function called is not supported at this time.";
        case 0x80004002u:
            return "The requested COM interface is not available.";
        case 0x80004005u:
            return "An undetermined error occurred inside the DirectSound subsystem.";
        case 0x80040110u:
            return "The object does not support aggregation.";
        case 0x8007000Eu:
            return "The DirectSound subsystem could not allocate sufficient memory to complete the caller+s "
                   "request.";
        case 0x80070057u:
            return "An invalid parameter was passed to the returning function.";
        case 0x8878000Au:
            return "The request failed because resources, such as a priority level, were already in use by "
                   "another caller.";
        case 0x8878001Eu:
            return "The control (volume, pan, and so forth) requested by the caller is not available.";
        case 0x88780032u:
            return "This function is not valid for the current state of this object.";
        case 0x88780046u:
            return "The caller does not have the priority level required for the function to succeed.";
        case 0x88780064u:
            return "The specified wave format is not supported.";
        case 0x88780078u:
            return "No sound driver is available for use.";
        case 0x88780082u:
            return "The object is already initialized.";
        case 0x88780096u:
            return "The buffer memory has been lost and must be restored.";
        case 0x887800A0u:
            return "Another application has a higher priority level, preventing this call from succeeding.";
        case 0x887800AAu:
            return "The IDirectSound::Initialize method has not been called or has not been called "
                   "successfully "
                   "before other methods were called.";
        default:
            return "Unrecognized Error";
    }
}

// "Pufferobjekt anlegen" with kDSErrBadFormat gives "Pufferobjekt anlegen: The specified wave
// format is not supported."
std::string DirectSoundErrorMessage(std::string_view step, std::int32_t result) {
    return std::string(step) + ": " + DirectSoundResultText(result);
}

// The TDirectSound constructor uses this where there is no result code to explain, as in
// "DirectSound cannot be made".
std::string CannotBeMadeMessage(std::string_view what) {
    return std::string(what) + " cannot be made";
}

}  // namespace zorbrix
