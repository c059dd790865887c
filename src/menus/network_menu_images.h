// The pictures of the network menu and the picks, from "dat\rv_dat1\network".
#pragma once

#include "menus/party_pick.h"

struct NetworkImagesRecord {
    int menuBase, footer, header, header2, ret, retCsr, csr[2], inputBox, mBox, bgmBase, settingBack, settingCsr;
    int repBack, repBase, dollBase, matchCodeBase;
    PickImages pick;
};
extern NetworkImagesRecord NetworkImages;
