// The homes of the small modules that the module table holds.
#pragma once

#include "gateway/modules/sv_gateway_execute_base.h"
#include "gateway/modules/sv_gateway_misc.h"
#include "gateway/modules/sv_gateway_p2p_cmd.h"
#include "gateway/modules/sv_gateway_share.h"
#include "gateway/modules/sv_gateway_strata_room.h"
