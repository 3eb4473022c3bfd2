<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>CommandLine</name>
    <message>
        <source>quillet-sniper: unknown option: %1
</source>
        <translation>quillet-sniper: unbekannte Option: %1
</translation>
    </message>
    <message>
        <source>Try &apos;quillet-sniper --help&apos; for more.
</source>
        <translation>Mehr dazu mit „quillet-sniper --help“.
</translation>
    </message>
    <message>
        <source>Usage: quillet-sniper [/show]
       quillet-sniper --help | --version
</source>
        <translation>Aufruf: quillet-sniper [/show]
        quillet-sniper --help | --version
</translation>
    </message>
    <message>
        <source>
Quillet Sniper watches online auctions from the notification area and bids
for you in their last seconds.

  /show          show the main window at start (any letter case; it must be
                 the whole command line). Without it the program starts in
                 the notification area: double-click its icon to show it.
  -h, --help     show this text and end
  -v, --version  show the version and end
Any other option is refused: the usage goes to stderr, exit status 2.

One copy runs per user: starting it again shows the running copy&apos;s main
window. It ends through Exit (main menu or tray menu), the end of the session,
or SIGTERM, SIGINT or SIGHUP; SIGUSR1 writes its state on stderr.

Files:
  settings, sign-in and watch list   %1
                                     (QUILLET_STORE overrides the path)
  master key without a keyring       %2
  bid journal                        %3
  browser cache                      %4
  single-instance lock and channel   %5
                                     %6
                                     (in $XDG_RUNTIME_DIR when it is yours
                                     with mode 0700, else in your cache)
</source>
        <translation>
Quillet Sniper beobachtet Online-Auktionen aus dem Benachrichtigungsbereich und
bietet in ihren letzten Sekunden für Sie.

  /show          zeigt beim Start das Hauptfenster (Groß- und Kleinschreibung
                 egal; es muss die ganze Befehlszeile sein). Ohne diese Angabe
                 startet das Programm im Benachrichtigungsbereich: ein Doppelklick
                 auf sein Symbol zeigt es.
  -h, --help     zeigt diesen Text und endet
  -v, --version  zeigt die Version und endet
Jede andere Option wird abgelehnt: der Aufruf geht nach stderr, Rückgabewert 2.

Je Benutzer läuft eine Kopie: ein erneuter Start zeigt das Hauptfenster der
laufenden Kopie. Sie endet über Beenden (Programm- oder Symbolmenü), das Ende
der Sitzung oder SIGTERM, SIGINT oder SIGHUP; SIGUSR1 schreibt ihren Zustand
nach stderr.

Dateien:
  Einstellungen, Anmeldung, Liste    %1
                                     (QUILLET_STORE ändert den Pfad)
  Hauptschlüssel ohne Schlüsselbund  %2
  Gebotsjournal                      %3
  Browser-Zwischenspeicher           %4
  Sperre und Kanal der Einzelinstanz %5
                                     %6
                                     (in $XDG_RUNTIME_DIR, wenn es Ihnen gehört
                                     und Modus 0700 hat, sonst in Ihrem Cache)
</translation>
    </message>
</context>
<context>
    <name>ListSaving</name>
    <message>
        <source>The watch list could not be saved to %1: %2.
Your changes are kept in the window and saved again every half minute until that works.</source>
        <translation>Die Beobachtungsliste konnte nicht in %1 gespeichert werden: %2.
Ihre Änderungen bleiben im Fenster erhalten und werden jede halbe Minute erneut gespeichert, bis es gelingt.</translation>
    </message>
    <message>
        <source>A copy of the watch list kept by an earlier run could not be read (%1). It was left as it is, as
%2</source>
        <translation>Eine Kopie der Beobachtungsliste aus einem früheren Lauf konnte nicht gelesen werden (%1). Sie wurde unverändert belassen, als
%2</translation>
    </message>
    <message>
        <source>When Quillet Sniper last ended, its watch list could not be saved. A copy of it with %1 item(s) was kept as
%2
Restore the watch list from that copy? (No keeps the list as it was last saved and moves the copy aside.)</source>
        <translation>Als Quillet Sniper zuletzt endete, konnte die Beobachtungsliste nicht gespeichert werden. Eine Kopie mit %1 Artikel(n) wurde aufbewahrt als
%2
Die Beobachtungsliste aus dieser Kopie wiederherstellen? (Nein behält die Liste, wie sie zuletzt gespeichert wurde, und legt die Kopie beiseite.)</translation>
    </message>
    <message>
        <source>Your last changes could not be saved: %1. Exit anyway?</source>
        <translation>Ihre letzten Änderungen konnten nicht gespeichert werden: %1. Trotzdem beenden?</translation>
    </message>
    <message>
        <source>A copy of the watch list could not be kept beside the settings file either: %1. Exit anyway and lose your last changes?</source>
        <translation>Auch eine Kopie der Beobachtungsliste konnte nicht neben der Einstellungsdatei abgelegt werden: %1. Trotzdem beenden und die letzten Änderungen verlieren?</translation>
    </message>
</context>
<context>
    <name>NavigationPrompt</name>
    <message>
        <source>The form you sent is being redirected to %1.
Do you want to send it there?</source>
        <translation>Das gesendete Formular wird nach %1 umgeleitet.
Möchten Sie es dorthin senden?</translation>
    </message>
    <message>
        <source>You are about to view pages over a secure connection:
%1
Do you want to continue?</source>
        <translation>Sie sind dabei, Seiten über eine sichere Verbindung anzuzeigen:
%1
Möchten Sie fortfahren?</translation>
    </message>
    <message>
        <source>You are about to leave a secure connection for a page that is not secure:
%1
Do you want to continue?</source>
        <translation>Sie sind dabei, eine sichere Verbindung für eine nicht sichere Seite zu verlassen:
%1
Möchten Sie fortfahren?</translation>
    </message>
</context>
<context>
    <name>StartRefusal</name>
    <message>
        <source>Quillet Sniper cannot start: %1.</source>
        <translation>Quillet Sniper kann nicht starten: %1.</translation>
    </message>
</context>
<context>
    <name>StartUpNotices</name>
    <message>
        <source>A bid is under way or a snipe is due within a minute. If Quillet Sniper ends now, it will not bid. Exit anyway?</source>
        <translation>Ein Gebot läuft oder ein Snipe ist innerhalb einer Minute fällig. Wenn Quillet Sniper jetzt endet, bietet es nicht. Trotzdem beenden?</translation>
    </message>
</context>
<context>
    <name>StayAwake</name>
    <message>
        <source>A bid is under way</source>
        <translation>Ein Gebot läuft</translation>
    </message>
    <message>
        <source>A snipe is due</source>
        <translation>Ein Snipe ist fällig</translation>
    </message>
    <message>
        <source>A snipe is due at %1</source>
        <translation>Ein Snipe ist um %1 fällig</translation>
    </message>
</context>
<context>
    <name>quillet::BrowserSettingsWarning</name>
    <message>
        <source>Internet Options Warning </source>
        <translation>Warnung zu den Internetoptionen </translation>
    </message>
    <message>
        <source>Important  : </source>
        <translation>Wichtig  : </translation>
    </message>
    <message>
        <source>One of the following internet options settings was detected on your PC:</source>
        <translation>Auf Ihrem PC wurde eine der folgenden Interneteinstellungen gefunden:</translation>
    </message>
    <message>
        <source>a) Display message when form submission are redirected.</source>
        <translation>a) Meldung anzeigen, wenn Formulardaten umgeleitet werden.</translation>
    </message>
    <message>
        <source>b) Display message when changing between secure and non-secure  webpages.</source>
        <translation>b) Meldung anzeigen beim Wechsel zwischen sicheren und nicht sicheren Webseiten.</translation>
    </message>
    <message>
        <source>c) Secure connections disabled.</source>
        <translation>c) Sichere Verbindungen ausgeschaltet.</translation>
    </message>
    <message>
        <source>Quillet Sniper needs to correct this in order to improve accuracy of the sniper function.  This will not harm your internet security.</source>
        <translation>Quillet Sniper muss dies korrigieren, damit die Snipe-Funktion genauer arbeitet. Ihre Sicherheit im Internet wird dadurch nicht beeinträchtigt.</translation>
    </message>
    <message>
        <source>Correct this for me !</source>
        <translation>Für mich korrigieren!</translation>
    </message>
    <message>
        <source>Please start Quillet Sniper sgain to changes take effect</source>
        <translation>Bitte starten Sie Quillet Sniper erneut, damit die Änderungen wirksam werden</translation>
    </message>
</context>
<context>
    <name>quillet::MainWindow</name>
    <message>
        <source>Quillet Sniper - Auction Watcher</source>
        <translation>Quillet Sniper - Auktionsbeobachter</translation>
    </message>
    <message>
        <source>This is the software version number.</source>
        <translation>Dies ist die Versionsnummer der Software.</translation>
    </message>
    <message>
        <source>New Version Available - Click to Download</source>
        <translation>Neue Version verfügbar - zum Herunterladen klicken</translation>
    </message>
    <message>
        <source>Setup / Options</source>
        <translation>Einrichtung / Optionen</translation>
    </message>
    <message>
        <source>Update All</source>
        <translation>Alle aktualisieren</translation>
    </message>
    <message>
        <source>Delete Selected Item</source>
        <translation>Ausgewählten Artikel löschen</translation>
    </message>
    <message>
        <source>Goto Item Page</source>
        <translation>Zur Artikelseite</translation>
    </message>
    <message>
        <source>Launch Oltrane Search Agent</source>
        <translation>Oltrane-Suchagenten starten</translation>
    </message>
    <message>
        <source>Snip / Auto Bid / Quick Bid </source>
        <translation>Snipen / Automatisch bieten / Sofort bieten </translation>
    </message>
    <message>
        <source>Keep This Form on Top</source>
        <translation>Dieses Fenster im Vordergrund halten</translation>
    </message>
    <message>
        <source>Don&apos;t Snipe after first Win.</source>
        <translation>Nach dem ersten Gewinn nicht mehr snipen.</translation>
    </message>
    <message>
        <source>Enable this check box to let you select several auctions for the same item, and once you win one of them have the others cancelled.</source>
        <translation>Mit diesem Kästchen können Sie mehrere Auktionen für denselben Artikel wählen: Sobald Sie eine davon gewinnen, werden die anderen abgebrochen.</translation>
    </message>
    <message>
        <source>Enable Auto Update Every</source>
        <translation>Automatisch aktualisieren alle</translation>
    </message>
    <message>
        <source>Add item By auction number:</source>
        <translation>Artikel nach Auktionsnummer hinzufügen:</translation>
    </message>
    <message>
        <source>Add item to watch list</source>
        <translation>Artikel zur Beobachtungsliste hinzufügen</translation>
    </message>
    <message>
        <source>Ebay Time:</source>
        <translation>eBay-Zeit:</translation>
    </message>
    <message>
        <source>Click on Ebay Time label to Re-Synchronize time with Ebay Server</source>
        <translation>Auf „eBay-Zeit“ klicken, um die Uhrzeit neu mit dem eBay-Server abzugleichen</translation>
    </message>
    <message>
        <source>&amp;Main</source>
        <translation>&amp;Programm</translation>
    </message>
    <message>
        <source>&amp;Setup</source>
        <translation>&amp;Einrichtung</translation>
    </message>
    <message>
        <source>&amp;Minimize</source>
        <translation>&amp;Minimieren</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Items</source>
        <translation>&amp;Artikel</translation>
    </message>
    <message>
        <source>&amp;Update Items</source>
        <translation>Artikel &amp;aktualisieren</translation>
    </message>
    <message>
        <source>&amp;View Item</source>
        <translation>Artikel an&amp;zeigen</translation>
    </message>
    <message>
        <source>Item &amp;Window</source>
        <translation>Artikel&amp;fenster</translation>
    </message>
    <message>
        <source>&amp;Delete Item</source>
        <translation>Artikel &amp;löschen</translation>
    </message>
    <message>
        <source>&amp;Bid / Snipe</source>
        <translation>&amp;Bieten / Snipen</translation>
    </message>
    <message>
        <source>&amp;Search</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source>Bid &amp;History</source>
        <translation>&amp;Gebotsverlauf</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Online Tutorials</source>
        <translation>&amp;Online-Anleitungen</translation>
    </message>
    <message>
        <source>&amp;Support Website</source>
        <translation>&amp;Support-Website</translation>
    </message>
    <message>
        <source>&amp;Contact Support</source>
        <translation>Support &amp;kontaktieren</translation>
    </message>
</context>
<context>
    <name>quillet::MiniBrowserWindow</name>
    <message>
        <source>Complete</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Cancel the bid shown here; nothing more is sent for it</source>
        <translation>Das hier gezeigte Gebot abbrechen; dafür wird nichts mehr gesendet</translation>
    </message>
</context>
<context>
    <name>quillet::SearchWindow</name>
    <message>
        <source>Categories - Sorting : </source>
        <translation>Kategorien - Sortierung : </translation>
    </message>
    <message>
        <source>Categories:</source>
        <translation>Kategorien:</translation>
    </message>
    <message>
        <source>Sort By:</source>
        <translation>Sortieren nach:</translation>
    </message>
    <message>
        <source>Location : </source>
        <translation>Standort : </translation>
    </message>
    <message>
        <source>Country:</source>
        <translation>Land:</translation>
    </message>
    <message>
        <source>Currency:</source>
        <translation>Währung:</translation>
    </message>
    <message>
        <source>Price : </source>
        <translation>Preis : </translation>
    </message>
    <message>
        <source>Between</source>
        <translation>Zwischen</translation>
    </message>
    <message>
        <source>and</source>
        <translation>und</translation>
    </message>
    <message>
        <source>Activate Agent to load</source>
        <translation>Agenten aktivieren und laden:</translation>
    </message>
    <message>
        <source>item(s).</source>
        <translation>Artikel.</translation>
    </message>
    <message>
        <source>Search Title:</source>
        <translation>Suchbegriff:</translation>
    </message>
    <message>
        <source>Excluded Words:</source>
        <translation>Ausgeschlossene Wörter:</translation>
    </message>
    <message>
        <source>Results view:</source>
        <translation>Ergebnisansicht:</translation>
    </message>
</context>
<context>
    <name>quillet::SetupPrompt</name>
    <message>
        <source>Please Setup your Ebay User and Password</source>
        <translation>Bitte richten Sie Ihren eBay-Benutzernamen und Ihr Passwort ein</translation>
    </message>
</context>
<context>
    <name>quillet::TrayIcon</name>
    <message>
        <source>Watch Auction</source>
        <translation>Auktionen beobachten</translation>
    </message>
    <message>
        <source>Update Items</source>
        <translation>Artikel aktualisieren</translation>
    </message>
    <message>
        <source>Ebay Search</source>
        <translation>eBay-Suche</translation>
    </message>
    <message>
        <source>Bid History</source>
        <translation>Gebotsverlauf</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
</context>
</TS>
