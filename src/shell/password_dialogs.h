// Change Password (menu command 701). The prompt itself lives with the dialog toolkit.
#pragma once
#include "ui/password_prompt.h"

// Menu command 701.
void ChangePassword();
