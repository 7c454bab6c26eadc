#pragma once
// The runner's command for the parental gate shown on the screen: "answer-gate" reads the
// question and taps its four digits on the keypad; "answer-gate wrong" taps a wrong first digit.
namespace nolu {

void registerParentalGateScriptCommands();

}  // namespace nolu
