/*
 * Gives each camera command and inquiry a number by which the program looks it up. The number
 * itself is not sent: ViscaCommandTable::Find turns it into an entry with a packet template, and
 * Patch writes the parameters into that template. Find searches by halves, so the table's entries
 * must stay in ascending order of these values. IsInquiryId tells the two kinds apart by value
 * alone, so a new id must also lie on the right side of its boundary.
 */
#pragma once
// Ids of the VISCA commands and inquiries. Commands carry the names the camera
// documentation gives them; the others are named by what they do. Only these
// ids exist; any other id has no length and no packet.
#include <cstdint>

using ViscaCommandId = std::int32_t;

// Power and update mode
constexpr ViscaCommandId VISCA_POWER_ON = 0x60000;
// The leading digits group ids and are no packet length: VISCA_ZOOM_STOP (0x60005) has 6 bytes,
// but VISCA_PRESET_RCL (0x60069) in the same group has 7.
constexpr ViscaCommandId VISCA_POWER_OFF = 0x60001;
constexpr ViscaCommandId VISCA_FW_UPDATE_RS422 = 0x60002;
constexpr ViscaCommandId VISCA_FW_UPDATE_RS232 = 0x60003;
constexpr ViscaCommandId VISCA_FW_UPDATE_IP = 0x60004;

// Lens
constexpr ViscaCommandId VISCA_ZOOM_STOP = 0x60005;
// The template holds 0x20 in byte 4 and the ZoomSpeed rule puts the speed in its low nibble: P1 =
// 5 gives 0x25. The old low nibble is cleared first, because the template keeps the speed of the
// build before.
constexpr ViscaCommandId VISCA_ZOOM_TELE = 0x60006;
// Like tele, with 0x30 as the stored nibble. A speed above 15 loses its upper bits: P1 = 0x12
// gives 0x32, still a wide command.
constexpr ViscaCommandId VISCA_ZOOM_WIDE = 0x60007;
constexpr ViscaCommandId VISCA_D_ZOOM_ON = 0x60008;
constexpr ViscaCommandId VISCA_D_ZOOM_OFF = 0x60009;
constexpr ViscaCommandId VISCA_FOCUS_STOP = 0x6000A;
constexpr ViscaCommandId VISCA_FOCUS_PAR = 0x6000B;
// The FocusNearSpeed rule overwrites byte 4 with P1 OR 0x30, so speed 5 gives 0x35. It does not
// read the stored byte, and nothing of an earlier speed remains.
constexpr ViscaCommandId VISCA_FOCUS_NEAR = 0x6000C;
constexpr ViscaCommandId VISCA_FOCUS_AUTO = 0x6000D;
constexpr ViscaCommandId VISCA_FOCUS_MANU = 0x6000E;
constexpr ViscaCommandId VISCA_FOCUS_A_M = 0x6000F;
constexpr ViscaCommandId VISCA_F_ONE_FOCUS = 0x60010;
constexpr ViscaCommandId VISCA_FOCUS_INF = 0x60011;
constexpr ViscaCommandId VISCA_AF_SENS_NOR = 0x60012;
constexpr ViscaCommandId VISCA_AF_SENS_LOW = 0x60013;
constexpr ViscaCommandId VISCA_F_NORMAL_AF = 0x60014;
constexpr ViscaCommandId VISCA_F_INTVAL_AF = 0x60015;
constexpr ViscaCommandId VISCA_F_ZOOM_TRIG = 0x60016;
constexpr ViscaCommandId VISCA_IR_CORRECT_STD = 0x60017;
constexpr ViscaCommandId VISCA_IR_CORRECT_LIT = 0x60018;
constexpr ViscaCommandId VISCA_INITIAL_LENS = 0x60019;
constexpr ViscaCommandId VISCA_INIT_CAMERA = 0x6001A;

// White balance
constexpr ViscaCommandId VISCA_WB_AUTO = 0x6001B;
constexpr ViscaCommandId VISCA_WB_INDOOR = 0x6001C;
constexpr ViscaCommandId VISCA_WB_OUTDOOR = 0x6001D;
constexpr ViscaCommandId VISCA_WB_ONE_PUSH = 0x6001E;
constexpr ViscaCommandId VISCA_WB_ATW = 0x6001F;
constexpr ViscaCommandId VISCA_WB_MANUAL = 0x60020;
constexpr ViscaCommandId VISCA_WB_1_PUSH_T = 0x60021;
constexpr ViscaCommandId VISCA_WB_OUT_AUTO = 0x60022;
constexpr ViscaCommandId VISCA_WB_SDM_AUTO = 0x60023;
constexpr ViscaCommandId VISCA_WB_SODIUM = 0x60024;
constexpr ViscaCommandId VISCA_WB_SDM_O_AUTO = 0x60025;
constexpr ViscaCommandId VISCA_WB_RGAIN_RST = 0x60026;
// The up and down ids are steps; a given gain value goes through VISCA_WB_RGAIN_DRT, which lies in
// the group of direct values.
constexpr ViscaCommandId VISCA_WB_RGAIN_UP = 0x60027;
constexpr ViscaCommandId VISCA_WB_RGAIN_DN = 0x60028;
constexpr ViscaCommandId VISCA_WB_BGAIN_RST = 0x60029;
constexpr ViscaCommandId VISCA_WB_BGAIN_UP = 0x6002A;
constexpr ViscaCommandId VISCA_WB_BGAIN_DN = 0x6002B;

// Exposure
constexpr ViscaCommandId VISCA_EXP_AUTO = 0x6002C;
constexpr ViscaCommandId VISCA_EXP_MANUAL = 0x6002D;
constexpr ViscaCommandId VISCA_EXP_SHUTTER = 0x6002E;
constexpr ViscaCommandId VISCA_EXP_IRIS = 0x6002F;
constexpr ViscaCommandId VISCA_EXP_BRIGHT = 0x60030;
constexpr ViscaCommandId VISCA_EXP_RESPNS = 0x60031;
constexpr ViscaCommandId VISCA_SL_SHUT_ON = 0x60032;
constexpr ViscaCommandId VISCA_SL_SHUT_OFF = 0x60033;
constexpr ViscaCommandId VISCA_SHUTTER_RST = 0x60034;
// Shutter, iris, gain, bright and exposure compensation each have the three ids RST, UP and DN, in
// this order. Their direct values have ids of their own in the 0x90000 group, such as
// VISCA_SHUTTER_DRT for this one.
constexpr ViscaCommandId VISCA_SHUTTER_UP = 0x60035;
constexpr ViscaCommandId VISCA_SHUTTER_DN = 0x60036;
constexpr ViscaCommandId VISCA_IRIS_RST = 0x60037;
constexpr ViscaCommandId VISCA_IRIS_UP = 0x60038;
constexpr ViscaCommandId VISCA_IRIS_DN = 0x60039;
constexpr ViscaCommandId VISCA_GAIN_RST = 0x6003A;
constexpr ViscaCommandId VISCA_GAIN_UP = 0x6003B;
constexpr ViscaCommandId VISCA_GAIN_DN = 0x6003C;
constexpr ViscaCommandId VISCA_GAIN_LIMIT = 0x6003D;
constexpr ViscaCommandId VISCA_BRIGHT_RST = 0x6003E;
constexpr ViscaCommandId VISCA_BRIGHT_UP = 0x6003F;
constexpr ViscaCommandId VISCA_BRIGHT_DN = 0x60040;
constexpr ViscaCommandId VISCA_EXP_COMP_ON = 0x60041;
constexpr ViscaCommandId VISCA_EXP_COMP_OFF = 0x60042;
constexpr ViscaCommandId VISCA_EXP_COMP_RST = 0x60043;
constexpr ViscaCommandId VISCA_EXP_COMP_UP = 0x60044;
constexpr ViscaCommandId VISCA_EXP_COMP_DN = 0x60045;

// Tally
constexpr ViscaCommandId VISCA_TALLY_ALWS = 0x60046;
constexpr ViscaCommandId VISCA_TALLY_ON = 0x60047;
constexpr ViscaCommandId VISCA_TALLY_OFF = 0x60048;

// Picture
constexpr ViscaCommandId VISCA_BLC_ON = 0x60049;
constexpr ViscaCommandId VISCA_BLC_OFF = 0x6004A;
constexpr ViscaCommandId VISCA_SPOTAE_ON = 0x6004B;
constexpr ViscaCommandId VISCA_SPOTAE_OFF = 0x6004C;
constexpr ViscaCommandId VISCA_WDR_ON = 0x6004D;
constexpr ViscaCommandId VISCA_WDR_OFF = 0x6004E;
constexpr ViscaCommandId VISCA_WD_VE_ON = 0x6004F;
constexpr ViscaCommandId VISCA_APERT_RST = 0x60050;
constexpr ViscaCommandId VISCA_APERT_UP = 0x60051;
constexpr ViscaCommandId VISCA_APERT_DN = 0x60052;
constexpr ViscaCommandId VISCA_HRMODE_ON = 0x60053;
constexpr ViscaCommandId VISCA_HRMODE_OFF = 0x60054;
constexpr ViscaCommandId VISCA_NR = 0x60055;
constexpr ViscaCommandId VISCA_GAMMA_MD = 0x60056;
// The GammaOffset rule starts at P4: P4 to P6 go to bytes 7 to 9. Values put in P1 to P3 would be
// ignored, and the packet would carry whatever P4 to P6 hold, 0 if they were left alone.
constexpr ViscaCommandId VISCA_GAMMA_OFST = 0x60057;
constexpr ViscaCommandId VISCA_HI_SENS_ON = 0x60058;
constexpr ViscaCommandId VISCA_HI_SENS_OFF = 0x60059;
constexpr ViscaCommandId VISCA_FREEZE_ON = 0x6005A;
constexpr ViscaCommandId VISCA_FREEZE_OFF = 0x6005B;
constexpr ViscaCommandId VISCA_PIC_EFT_OFF = 0x6005C;
constexpr ViscaCommandId VISCA_PIC_EFT_NEG_ART = 0x6005D;
constexpr ViscaCommandId VISCA_PIC_EFT_B_W = 0x6005E;
constexpr ViscaCommandId VISCA_PIC_FLIP_ON = 0x6005F;
constexpr ViscaCommandId VISCA_PIC_FLIP_OFF = 0x60060;
constexpr ViscaCommandId VISCA_ICR_ON = 0x60061;
constexpr ViscaCommandId VISCA_ICR_OFF = 0x60062;
constexpr ViscaCommandId VISCA_AUTO_ICR_ON = 0x60063;
constexpr ViscaCommandId VISCA_AUTO_ICR_OFF = 0x60064;

// Motion speeds; preset, swing, pattern and group keys (number in byte 5)
constexpr ViscaCommandId VISCA_PRESET_SPD = 0x60065;
constexpr ViscaCommandId VISCA_PT_MAX_SPEED = 0x60066;
constexpr ViscaCommandId VISCA_PRESET_RST = 0x60067;
constexpr ViscaCommandId VISCA_PRESET_SET = 0x60068;
// The number is P1 and replaces byte 5: P1 = 3 gives 81 01 04 3F 02 03 FF. It stays in the
// template after the build, so the next build has to pass its own number.
constexpr ViscaCommandId VISCA_PRESET_RCL = 0x60069;
// The four kinds of key repeat the order RST, SET, RCL, so each id lies 3 above its counterpart in
// the kind before: VISCA_PRESET_RCL is 0x60069, VISCA_SWING_RCL 0x6006C. An id inserted among them
// would break that step.
constexpr ViscaCommandId VISCA_SWING_RST = 0x6006A;
constexpr ViscaCommandId VISCA_SWING_SET = 0x6006B;
constexpr ViscaCommandId VISCA_SWING_RCL = 0x6006C;
constexpr ViscaCommandId VISCA_PATTN_RST = 0x6006D;
constexpr ViscaCommandId VISCA_PATTN_SET = 0x6006E;
constexpr ViscaCommandId VISCA_PATTN_RCL = 0x6006F;
constexpr ViscaCommandId VISCA_GROUP_RST = 0x60070;
constexpr ViscaCommandId VISCA_GROUP_SET = 0x60071;
constexpr ViscaCommandId VISCA_GROUP_RCL = 0x60072;

// Chroma suppress, display, mute, menu, IR receive, pan-tilt home, pan-tilt with zoom, audio
constexpr ViscaCommandId VISCA_CHROMA_SPRS = 0x60073;
constexpr ViscaCommandId VISCA_DISPLAY_ON = 0x60074;
constexpr ViscaCommandId VISCA_DISPLAY_OFF = 0x60075;
// Display, mute, menu and IR receive each have an ON_OFF id beside the separate ON and OFF ids.
// They are three different table keys, so a caller that wants a definite state has to ask for ON
// or OFF.
constexpr ViscaCommandId VISCA_DISPLAY_ON_OFF = 0x60076;
constexpr ViscaCommandId VISCA_MUTE_ON = 0x60077;
constexpr ViscaCommandId VISCA_MUTE_OFF = 0x60078;
constexpr ViscaCommandId VISCA_MUTE_ON_OFF = 0x60079;
constexpr ViscaCommandId VISCA_MENU_ON = 0x6007A;
constexpr ViscaCommandId VISCA_MENU_OFF = 0x6007B;
constexpr ViscaCommandId VISCA_MENU_ON_OFF = 0x6007C;
constexpr ViscaCommandId VISCA_MENU_ENTER = 0x6007D;
constexpr ViscaCommandId VISCA_MENU_EXIT = 0x6007E;
constexpr ViscaCommandId VISCA_MENU_BACK = 0x6007F;
constexpr ViscaCommandId VISCA_IR_RCV_ON = 0x60080;
constexpr ViscaCommandId VISCA_IR_RCV_OFF = 0x60081;
constexpr ViscaCommandId VISCA_IR_RCV_ON_OFF = 0x60082;
constexpr ViscaCommandId VISCA_PT_HOME = 0x60083;
constexpr ViscaCommandId VISCA_PT_RST = 0x60084;
constexpr ViscaCommandId VISCA_PTWZ_ON = 0x60085;
constexpr ViscaCommandId VISCA_PTWZ_OFF = 0x60086;
constexpr ViscaCommandId VISCA_AUDIO_INPUT = 0x60087;
constexpr ViscaCommandId VISCA_LINE_VOL = 0x60088;
constexpr ViscaCommandId VISCA_MIC_VOL = 0x60089;

// Defog, video system, information display, IR receive return
constexpr ViscaCommandId VISCA_DEFOG_ON = 0x70000;
// The ids jump from 0x60089 to 0x70000, and again between the later groups. An id therefore cannot
// serve as an index into the table, and an id from a gap makes Find return null.
constexpr ViscaCommandId VISCA_DEFOG_OFF = 0x70001;
constexpr ViscaCommandId VISCA_V_SYS_SET = 0x70002;
constexpr ViscaCommandId VISCA_INFO_DISP_AUTO = 0x70003;
constexpr ViscaCommandId VISCA_INFO_DISP_OFF = 0x70004;
constexpr ViscaCommandId VISCA_IR_RCV_RT_ON = 0x80000;
constexpr ViscaCommandId VISCA_IR_RCV_RT_OFF = 0x80001;

// Direct values, one nibble a byte
constexpr ViscaCommandId VISCA_PWR_AUTO_OFF = 0x90000;
// A nibble a byte keeps each data byte at 0F or below, so no part of a value can be mistaken for
// the FF that ends the packet. A four-nibble position of 0x1234 travels as 01 02 03 04, one
// parameter slot for each.
constexpr ViscaCommandId VISCA_ZOOM_DIRECT = 0x90001;
// The entry's patch rule decides how many nibbles are taken and where they land: FourNibbles fills
// bytes 4 to 7 from P1 to P4, TwoNibbles bytes 6 and 7 from P1 and P2, OneNibble byte 7 from P1.
// Nibbles beyond the rule's count are dropped without a message.
constexpr ViscaCommandId VISCA_FOCUS_DIRECT = 0x90002;
constexpr ViscaCommandId VISCA_FOCUS_N_LIMIT = 0x90003;
constexpr ViscaCommandId VISCA_FOCUS_ACT_ITV_T = 0x90004;
constexpr ViscaCommandId VISCA_WB_RGAIN_DRT = 0x90005;
constexpr ViscaCommandId VISCA_WB_BGAIN_DRT = 0x90006;
constexpr ViscaCommandId VISCA_SHUTTER_DRT = 0x90007;
constexpr ViscaCommandId VISCA_IRIS_DIRECT = 0x90008;
constexpr ViscaCommandId VISCA_EXP_GAIN_DRT = 0x90009;
constexpr ViscaCommandId VISCA_EXP_BRGT_DRT = 0x9000A;
constexpr ViscaCommandId VISCA_EXP_COMP_DRT = 0x9000B;
constexpr ViscaCommandId VISCA_SPOTAE_DRT = 0x9000C;
constexpr ViscaCommandId VISCA_APERTURE_DRT = 0x9000D;
constexpr ViscaCommandId VISCA_AUTOICR_TRSH = 0x9000E;
constexpr ViscaCommandId VISCA_ID_WRITE = 0x9000F;
constexpr ViscaCommandId VISCA_COLOR_GAIN_DRT = 0x90010;
constexpr ViscaCommandId VISCA_COLOR_HUE_DRT = 0x90011;

// Pan-tilt drive (bytes 6 and 7: 01 left/up, 02 right/down, 03 stop)
constexpr ViscaCommandId VISCA_PT_UP = 0x90012;
// Byte 6 holds the pan direction and byte 7 the tilt direction, so up is 03 01 and down is 03 02.
// The PanTiltDrive rule writes only the speeds, P9 to byte 4 and P10 to byte 5; the direction is
// chosen by the id and not by a parameter.
constexpr ViscaCommandId VISCA_PT_DOWN = 0x90013;
constexpr ViscaCommandId VISCA_PT_LEFT = 0x90014;
constexpr ViscaCommandId VISCA_PT_RIGHT = 0x90015;
// A diagonal moves both axes at once: 01 01 here, and 02 01 for up and right. Each axis still has
// its own speed.
constexpr ViscaCommandId VISCA_PT_UP_LEFT = 0x90016;
constexpr ViscaCommandId VISCA_PT_UP_RIGHT = 0x90017;
constexpr ViscaCommandId VISCA_PT_DOWN_LEFT = 0x90018;
constexpr ViscaCommandId VISCA_PT_DOWN_RIGHT = 0x90019;
// Both axes stop, 03 03. It closes the first set of nine ids.
constexpr ViscaCommandId VISCA_PT_STOP = 0x9001A;
// The second set keeps the order of the first, so each id is its counterpart plus 9: 0x90012 + 9
// is 0x9001B, and the stop is 0x9001A + 9 = 0x90023.
constexpr ViscaCommandId VISCA_PT_UP_2 = 0x9001B;
constexpr ViscaCommandId VISCA_PT_DOWN_2 = 0x9001C;
constexpr ViscaCommandId VISCA_PT_LEFT_2 = 0x9001D;
constexpr ViscaCommandId VISCA_PT_RIGHT_2 = 0x9001E;
constexpr ViscaCommandId VISCA_PT_UP_LEFT_2 = 0x9001F;
constexpr ViscaCommandId VISCA_PT_UP_RIGHT_2 = 0x90020;
constexpr ViscaCommandId VISCA_PT_DOWN_LEFT_2 = 0x90021;
constexpr ViscaCommandId VISCA_PT_DOWN_RIGHT_2 = 0x90022;
constexpr ViscaCommandId VISCA_PT_STOP_2 = 0x90023;

// Zoom and focus position direct; third form of the pan-tilt drive
constexpr ViscaCommandId VISCA_ZOOM_FOCUS_DIRECT = 0xD0000;
// The two forms read different slots. ZoomFocusDirect copies P1 to P8 into bytes 4 to 11, while
// ZoomFocusDirect2 copies only P2 to P4 into bytes 5 to 7 and ignores P1.
constexpr ViscaCommandId VISCA_ZOOM_FOCUS_DIRECT_2 = 0xD0001;
// The same nine directions in the same order as the earlier sets, starting at 0xD0002. The
// distance to them is not 9, because this set lies in another group.
constexpr ViscaCommandId VISCA_PT_UP_3 = 0xD0002;
constexpr ViscaCommandId VISCA_PT_DOWN_3 = 0xD0003;
constexpr ViscaCommandId VISCA_PT_LEFT_3 = 0xD0004;
constexpr ViscaCommandId VISCA_PT_RIGHT_3 = 0xD0005;
constexpr ViscaCommandId VISCA_PT_UP_LEFT_3 = 0xD0006;
constexpr ViscaCommandId VISCA_PT_UP_RIGHT_3 = 0xD0007;
constexpr ViscaCommandId VISCA_PT_DOWN_LEFT_3 = 0xD0008;
constexpr ViscaCommandId VISCA_PT_DOWN_RIGHT_3 = 0xD0009;
constexpr ViscaCommandId VISCA_PT_STOP_3 = 0xD000A;

// Pan-tilt position and limits
constexpr ViscaCommandId VISCA_PT_ABSOLUTE = 0xF0000;
// The position rules take P9 and P10 as the speeds, P11 to P14 as the pan nibbles and P15 to P18
// as the tilt nibbles. For VISCA_PT_ABSOLUTE they fill bytes 4 to 13 of 15, which leaves the final
// FF at byte 14 untouched.
constexpr ViscaCommandId VISCA_PT_RELATIVE = 0xF0001;
// P10 is the corner here, not the tilt speed it is in a position command. PanTiltLimitSet copies
// P10 to P18 into bytes 5 to 13 and does not read P9.
constexpr ViscaCommandId VISCA_PT_LIMIT_SET = 0xF0002;
// Needs the corner alone: PanTiltLimitClear copies P10 into byte 5 and ignores position nibbles.
constexpr ViscaCommandId VISCA_PT_LIMIT_CLEAR = 0xF0003;
constexpr ViscaCommandId VISCA_PT_ABSOLUTE_2 = 0xF0004;
constexpr ViscaCommandId VISCA_PT_RELATIVE_2 = 0xF0005;
constexpr ViscaCommandId VISCA_PT_ABSOLUTE_3 = 0xF0006;
constexpr ViscaCommandId VISCA_PT_RELATIVE_3 = 0xF0007;

// Image stabilizer, one colour's gain and hue, action lock, smart flip, power-up action, direction, acceleration
constexpr ViscaCommandId VISCA_IMAGE_STAB = 0xF0008;
// The OneColour rule begins at P2: P2 is the colour index, P3 and P4 are the value's two nibbles.
// A value of 0x5A is P3 = 05 and P4 = 0A; P1 is ignored.
constexpr ViscaCommandId VISCA_COLOR_GAIN_ONE = 0xF0009;
constexpr ViscaCommandId VISCA_COLOR_HUE_ONE = 0xF000A;
constexpr ViscaCommandId VISCA_ACTION_LOCK_ON = 0xF000B;
constexpr ViscaCommandId VISCA_ACTION_LOCK_OFF = 0xF000C;
constexpr ViscaCommandId VISCA_SMART_FLIP_ON = 0xF000D;
constexpr ViscaCommandId VISCA_SMART_FLIP_OFF = 0xF000E;
constexpr ViscaCommandId VISCA_POWER_UP_ON = 0xF000F;
constexpr ViscaCommandId VISCA_POWER_UP_OFF = 0xF0010;
constexpr ViscaCommandId VISCA_POWER_UP_PRESET1 = 0xF0011;
constexpr ViscaCommandId VISCA_POWER_UP_HOME = 0xF0012;
constexpr ViscaCommandId VISCA_PT_DIRECTION_NORMAL = 0xF0013;
constexpr ViscaCommandId VISCA_PT_DIRECTION_INVERSE = 0xF0014;
// The highest command id. 0xF0015 to 0xF0017 are not in use, and a command placed after this one
// must stay below 0xF001A, or IsInquiryId would call it an inquiry.
constexpr ViscaCommandId VISCA_ACCELERATION = 0xF0018;

// Inquiries
constexpr ViscaCommandId VISCA_INQ_NO_PACKET_00 = 0x100500;
// An id of this kind can be found but not sent. The entry of VISCA_INQ_NO_PACKET_00 has length 5,
// hasPacket false and zeros for bytes, so code going by the length alone would send five zeros.
constexpr ViscaCommandId VISCA_INQ_NO_PACKET_01 = 0x100501;
// Inquiry ids do not mirror the command ids: the zoom position is asked for with 0x100502 and set
// with 0x90001. Pairs have to be matched by name, not by arithmetic.
constexpr ViscaCommandId VISCA_INQ_ZOOM_POSITION = 0x100502;
constexpr ViscaCommandId VISCA_INQ_DZOOM = 0x100503;
constexpr ViscaCommandId VISCA_INQ_FOCUS_MODE = 0x100504;
constexpr ViscaCommandId VISCA_INQ_FOCUS_NEAR_LIMIT = 0x100505;
constexpr ViscaCommandId VISCA_INQ_AF_SENS = 0x100506;
constexpr ViscaCommandId VISCA_INQ_NO_PACKET_07 = 0x100507;
constexpr ViscaCommandId VISCA_INQ_FOCUS_POSITION = 0x100508;
constexpr ViscaCommandId VISCA_INQ_NO_PACKET_09 = 0x100509;
constexpr ViscaCommandId VISCA_INQ_NO_PACKET_0A = 0x10050A;
constexpr ViscaCommandId VISCA_INQ_WB_MODE = 0x10050B;
constexpr ViscaCommandId VISCA_INQ_RGAIN = 0x10050C;
constexpr ViscaCommandId VISCA_INQ_BGAIN = 0x10050D;
constexpr ViscaCommandId VISCA_INQ_AE_MODE = 0x10050E;
constexpr ViscaCommandId VISCA_INQ_SLOW_SHUTTER = 0x10050F;
constexpr ViscaCommandId VISCA_INQ_SHUTTER = 0x100510;
constexpr ViscaCommandId VISCA_INQ_IRIS = 0x100511;
constexpr ViscaCommandId VISCA_INQ_GAIN = 0x100512;
constexpr ViscaCommandId VISCA_INQ_GAIN_LIMIT = 0x100513;
constexpr ViscaCommandId VISCA_INQ_BRIGHT = 0x100514;
constexpr ViscaCommandId VISCA_INQ_EXP_COMP_MODE = 0x100515;
constexpr ViscaCommandId VISCA_INQ_EXP_COMP = 0x100516;
constexpr ViscaCommandId VISCA_INQ_BLC = 0x100517;
constexpr ViscaCommandId VISCA_INQ_WDR = 0x100518;
constexpr ViscaCommandId VISCA_INQ_CODE_042D = 0x100519;
constexpr ViscaCommandId VISCA_INQ_APERTURE = 0x10051A;
constexpr ViscaCommandId VISCA_INQ_HR_MODE = 0x10051B;
constexpr ViscaCommandId VISCA_INQ_IMAGE_STAB = 0x10051C;
constexpr ViscaCommandId VISCA_INQ_DEFOG = 0x10051D;
constexpr ViscaCommandId VISCA_INQ_NR = 0x10051E;
constexpr ViscaCommandId VISCA_INQ_GAMMA_MODE = 0x10051F;
constexpr ViscaCommandId VISCA_INQ_HIGH_SENS = 0x100520;
constexpr ViscaCommandId VISCA_INQ_FREEZE = 0x100521;
constexpr ViscaCommandId VISCA_INQ_PICTURE_EFFECT = 0x100522;
constexpr ViscaCommandId VISCA_INQ_ICR = 0x100523;
constexpr ViscaCommandId VISCA_INQ_AUTO_ICR = 0x100524;
constexpr ViscaCommandId VISCA_INQ_AUTO_ICR_THRESHOLD = 0x100525;
constexpr ViscaCommandId VISCA_INQ_PRESET = 0x100526;
constexpr ViscaCommandId VISCA_INQ_ID = 0x100527;
constexpr ViscaCommandId VISCA_INQ_VERSION_ALT = 0x100528;
constexpr ViscaCommandId VISCA_INQ_CHROMA_SUPPRESS = 0x100529;
constexpr ViscaCommandId VISCA_INQ_COLOR_GAIN = 0x10052A;
constexpr ViscaCommandId VISCA_INQ_COLOR_HUE = 0x10052B;
constexpr ViscaCommandId VISCA_INQ_GAMMA_OFFSET = 0x10052C;
constexpr ViscaCommandId VISCA_INQ_ACTION_LOCK = 0x10052D;
constexpr ViscaCommandId VISCA_INQ_POWER_UP_ACTION = 0x10052E;
constexpr ViscaCommandId VISCA_INQ_SMART_FLIP = 0x10052F;
constexpr ViscaCommandId VISCA_INQ_PT_DIRECTION = 0x100530;
constexpr ViscaCommandId VISCA_INQ_PRESET_SPEED = 0x100531;
constexpr ViscaCommandId VISCA_INQ_ACCELERATION = 0x100532;
// Three ids in a row without a packet. A loop over the inquiry ids meets them and has to look at
// hasPacket for each.
constexpr ViscaCommandId VISCA_INQ_NO_PACKET_33 = 0x100533;
constexpr ViscaCommandId VISCA_INQ_NO_PACKET_34 = 0x100534;
constexpr ViscaCommandId VISCA_INQ_NO_PACKET_35 = 0x100535;
constexpr ViscaCommandId VISCA_INQ_AUDIO_INPUT = 0x100536;
constexpr ViscaCommandId VISCA_INQ_LINE_VOLUME = 0x100537;
constexpr ViscaCommandId VISCA_INQ_MIC_VOLUME = 0x100538;
constexpr ViscaCommandId VISCA_INQ_DISPLAY = 0x100539;
constexpr ViscaCommandId VISCA_INQ_MUTE = 0x10053A;
constexpr ViscaCommandId VISCA_INQ_IR_RECEIVE = 0x10053B;
constexpr ViscaCommandId VISCA_INQ_PICTURE_FLIP = 0x10053C;
constexpr ViscaCommandId VISCA_INQ_PT_MAX_SPEED = 0x10053D;
constexpr ViscaCommandId VISCA_INQ_PT_POSITION = 0x10053E;
constexpr ViscaCommandId VISCA_INQ_PT_WITH_ZOOM = 0x10053F;
constexpr ViscaCommandId VISCA_INQ_CODE_1601 = 0x100540;
constexpr ViscaCommandId VISCA_INQ_TALLY_SHORT = 0x100541;
constexpr ViscaCommandId VISCA_INQ_TALLY = 0x100542;
// The five block ids are consecutive, so VISCA_INQ_BLOCK_0 + n is block n for n from 0 to 4. With
// n = 5 it would be VISCA_INQ_VERSION.
constexpr ViscaCommandId VISCA_INQ_BLOCK_0 = 0x100543;
constexpr ViscaCommandId VISCA_INQ_BLOCK_1 = 0x100544;
constexpr ViscaCommandId VISCA_INQ_BLOCK_2 = 0x100545;
constexpr ViscaCommandId VISCA_INQ_BLOCK_3 = 0x100546;
constexpr ViscaCommandId VISCA_INQ_BLOCK_4 = 0x100547;
// Goes out as stored, 81 09 00 02 FF: its rule is None, whose runs have a count of 0, so Patch
// copies nothing whatever the parameters hold.
constexpr ViscaCommandId VISCA_INQ_VERSION = 0x100548;
// The largest id, set apart from the run that ends at 0x100548; its entry belongs at the end of
// the sorted table.
constexpr ViscaCommandId VISCA_INQ_MENU_STATE = 0x100600;

// Command ids lie below 0xF001A, inquiry ids (0x100500 and up) above.
constexpr bool IsInquiryId(ViscaCommandId id)
{
    // Tests the range, not whether the id exists: 0xF0018 gives false and 0x100500 true, but so
    // does the unused 0x100549, for which Find returns null.
    return id >= 0xF001A;
}
