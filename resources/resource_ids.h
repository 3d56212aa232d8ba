/* Numbers of the program's resources and of the controls of its dialogs.
   Plain #defines, so the resource script and the C++ code share one list. */
#ifndef ADSR555_RESOURCE_IDS_H
#define ADSR555_RESOURCE_IDS_H

/* Resources. */
#define IDD_MAIN 3354
#define IDD_LEVEL2 32381
#define IDD_ABOUT 2736
#define IDB_CHIP 16
#define IDI_SMALL 448
#define IDI_ABOUT 94
#define IDR_MAIN_TUNE 138
#define IDR_LEVEL2_TUNE 2210
#define IDV_VERSION 1
#define IDD_PARTS 1555
#define IDD_ENVELOPE 2555
#define IDD_SCHEMATIC 3555
#define IDD_BREADBOARD 4555
#define IDD_BANDS 6555

/* The user-defined type of the two tracker modules (not the predefined
   raw-data type). */
#define MODULE_RESOURCE_TYPE "RC_DATA"

/* Labels and the about dialog's icon. */
#define IDC_STATIC (-1)

/* Picture of the main and level-2 dialogs (clicks open the about dialog). */
#define IDC_PICTURE 1638

/* Main dialog: buttons. */
#define IDC_GENERATE 1589
#define IDC_LEVEL2 2023
#define IDC_HEROES 24128
#define IDC_QUIT 3093
#define IDC_VERIFY 740

/* Main dialog: the cahier des charges. */
#define IDC_VCC 204
#define IDC_VD 141
#define IDC_C 49245
#define IDC_R3R4 45149
#define IDC_R5 229
#define IDC_ATTACK_MIN 2645
#define IDC_ATTACK_MAX 2650
#define IDC_DECAY_MIN 3557
#define IDC_DECAY_MAX 3562
#define IDC_RELEASE_MIN 3669
#define IDC_RELEASE_MAX 3674
#define IDC_SUSTAIN_MIN 293
#define IDC_SUSTAIN_MAX 298

/* Main dialog: resistor outputs. */
#define IDC_R4_MIN 1345
#define IDC_R4_MAX 1354
#define IDC_R1_MAX 81
#define IDC_R2 82
#define IDC_R6_MAX 86
#define IDC_R7 87
#define IDC_R8_MAX 88
#define IDC_R9 89

/* Level-2 dialog. */
#define IDC_POT_R1 49329
#define IDC_POT_R6 49334
#define IDC_POT_R8 49336
#define IDC_PAR_R1 2209
#define IDC_PAR_R6 2214
#define IDC_PAR_R8 2216
#define IDC_COMPUTE_PARALLEL 28246

/* About dialog. */
#define IDC_VOTE_YES 3136
#define IDC_VOTE_NO 23616

/* Context menu of the main dialog. */
#define IDM_PARTS 40001
#define IDM_ENVELOPE 40002
#define IDM_SCHEMATIC 40003
#define IDM_LAB_SHEET 40004
#define IDM_OPEN_DESIGN 40005
#define IDM_SAVE_DESIGN 40006
#define IDM_MUSIC 40007
#define IDM_BREADBOARD 40008
/* The recent design files, the most recent first: 40010 to 40013. */
#define IDM_RECENT_DESIGN 40010

/* "Pièces normalisées" dialog. */
#define IDC_PARTS_SERIES 1561
#define IDC_TOLERANCE_R 1562
#define IDC_TOLERANCE_POT 1563
#define IDC_TOLERANCE_C_MINUS 1564
#define IDC_TOLERANCE_C_PLUS 1565
#define IDC_MONTE_CARLO_RUNS 1566
#define IDC_PARTS_TABLE 1567
#define IDC_PARTS_COPY 1568
#define IDC_PARTS_SAVE 1569
/* Its "Conception robuste" row. */
#define IDC_ROBUST_CHOICE 1580
#define IDC_ROBUST_TARGET 1581
// The parts dialog's context menu: the 555 the builds are judged with.
#define IDM_PARTS_TIMER_IDEAL 1582
#define IDM_PARTS_TIMER_NE555 1583
#define IDM_PARTS_TIMER_CMOS 1584
/* The parts dialog's context menu: the resistors to buy by their colours. */
#define IDM_PARTS_BANDS 1585

/* "Courbe de l'enveloppe" dialog. */
#define IDC_ENVELOPE_PLOT 2561
#define IDC_GATE 2562
#define IDC_ENVELOPE_NOTE 2563
#define IDC_ENVELOPE_SAVE 2564
/* The envelope heard: its row under the plot. */
#define IDC_ENVELOPE_LISTEN 2580
#define IDC_ENVELOPE_WAVE 2581
#define IDC_ENVELOPE_PITCH 2583
/* The keyboard row: the keys, the potentiometers' travel for them. */
#define IDC_ENVELOPE_KEYBOARD 2584
#define IDC_ENVELOPE_TRAVEL 2585
#define IDC_ENVELOPE_TRAVEL_TEXT 2586

/* The envelope dialog's context menu: the circuit simulated. */
#define IDM_ENVELOPE_SIMULATE_NE555 2570
#define IDM_ENVELOPE_SIMULATE_CMOS 2571
#define IDM_ENVELOPE_SIMULATE_IDEAL 2572
#define IDM_ENVELOPE_FORGET_SIMULATION 2573
#define IDM_ENVELOPE_REQUIREMENTS 2587
#define IDM_ENVELOPE_BUILDS 4060

/* The parts dialog's stages table and its verdicts, and the labels that move
   when the parts and envelope dialogs are sized. */
#define IDC_PARTS_STAGES 4040
#define IDC_PARTS_VERDICTS 4041
#define IDC_PARTS_CALM 4042
#define IDC_ROBUST_LABEL 4043
#define IDC_ROBUST_FOR 4044
#define IDC_ROBUST_TARGET_LABEL 4045
#define IDC_GATE_LABEL 4046
#define IDC_GATE_HINT 4047
#define IDC_ENVELOPE_WAVE_LABEL 4048
#define IDC_ENVELOPE_PITCH_LABEL 4049
#define IDC_ENVELOPE_PITCH_HINT 4050
#define IDC_ENVELOPE_KEYBOARD_LABEL 4051
#define IDC_ENVELOPE_TRAVEL_LABEL 4052
#define IDC_ENVELOPE_KEYBOARD_HINT 4053
/* The parts dialog's progress bar, in the place of its calm words while an
   analysis is worked out. */
#define IDC_PARTS_PROGRESS 4061
/* The parts dialog's labels, which its narrow arrangement moves. */
#define IDC_PARTS_INTRO 4062
#define IDC_PARTS_SERIES_LABEL 4063
#define IDC_TOLERANCE_R_LABEL 4064
#define IDC_TOLERANCE_POT_LABEL 4065
#define IDC_TOLERANCE_C_MINUS_LABEL 4066
#define IDC_TOLERANCE_C_PLUS_LABEL 4067
#define IDC_MONTE_CARLO_RUNS_LABEL 4068
#define IDC_TOLERANCE_HINT 4069

/* "Schéma du montage" dialog. */
#define IDC_SCHEMATIC_PLOT 3560
#define IDC_SCHEMATIC_NOTE 3561
#define IDC_SCHEMATIC_SAVE 3562
#define IDC_SCHEMATIC_FIT 3563

/* "Plan de câblage" dialog. */
#define IDC_BREADBOARD_PLOT 4560
#define IDC_BREADBOARD_NOTE 4561
#define IDC_BREADBOARD_SAVE 4562
#define IDC_BREADBOARD_FIT 4563

/* "Diagnostic du montage" dialog: a capture of the build measured. */
#define IDD_MEASURE 5555
#define IDC_MEASURE_SUMMARY 5560
#define IDC_MEASURE_SETTING_LABEL 5561
#define IDC_MEASURE_SETTING 5562
#define IDC_MEASURE_REPORT 5563
#define IDC_MEASURE_OPEN 5564
#define IDC_MEASURE_FORGET 5565
#define IDC_MEASURE_LISTEN 5566
/* The envelope dialog's menu: compare with a capture, forget it. */
#define IDM_ENVELOPE_MEASURE 5570
#define IDM_ENVELOPE_FORGET_MEASURE 5571

/* "Couleurs des résistances" dialog. */
#define IDC_BANDS_PLOT 6560
#define IDC_BANDS_NOTE 6561
#define IDC_BANDS_SAVE 6562

/* The window class of the resistors' colour bands, registered by the program. */
#define BANDS_PLOT_CLASS "Adsr555Couleurs"

/* The window class of the breadboard plan's drawing, registered by the program. */
#define BREADBOARD_PLOT_CLASS "Adsr555Cablage"

/* The window class of the schematic's drawing, registered by the program. */
#define SCHEMATIC_PLOT_CLASS "Adsr555Schema"

/* The window class of the envelope's plot, registered by the program. */
#define ENVELOPE_PLOT_CLASS "Adsr555Courbe"

/* The window class of the envelope dialog's keyboard, registered by the program. */
#define ENVELOPE_KEYBOARD_CLASS "Adsr555Clavier"

#endif
