// The About box and the distributor details: a fixed head and up to 20 lines of "About.txt" or
// "Distrib.txt", where lines holding a mail or web address open it when clicked.
#pragma once
#include <string>

// flag 0: About, from "About.txt"; flag 1: Distributor Details, from "Distrib.txt".
void ShowAboutBox(int flag);
// What a click on a line opens ("" for nothing): "mailto"-able addresses as they stand, web
// addresses as http or https pages.
std::string AboutLinkTarget(const std::string& lineText);
