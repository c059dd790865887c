// The program's body: start-up, the frame loop and shutdown. Answers the
// process exit code.
#pragma once

int GameMain();
