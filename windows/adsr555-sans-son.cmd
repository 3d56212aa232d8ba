@echo off
rem adsr555 sans sortie son (PC de salle de TP sans haut-parleurs, bureau à
rem distance) : SDL joue dans le vide, le programme démarre quand même.
rem adsr555 without a sound output: SDL plays into nothing, the program starts.
set SDL_AUDIODRIVER=dummy
start "" "%~dp0adsr555.exe" %*
