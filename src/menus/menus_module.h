// The menus' registration with the framework: their scenes, start-up hooks
// and the services the lower subsystems reach through function pointers.
#pragma once

void RegisterMenusModule();
