<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>AboutBox</name>
    <message>
        <source>Watches online auctions from the notification area and bids for you in their last seconds.</source>
        <translation>Beobachtet Online-Auktionen aus dem Infobereich und bietet für Sie in den letzten Sekunden.</translation>
    </message>
    <message>
        <source>This program is free software: you can redistribute it and/or modify it under the terms of the GNU General Public License as published by the Free Software Foundation, either version 3 of the License, or (at your option) any later version. It comes with no warranty.</source>
        <translation>Dieses Programm ist freie Software: Sie können es unter den Bedingungen der GNU General Public License, wie von der Free Software Foundation veröffentlicht, weitergeben und/oder verändern, entweder gemäß Version 3 der Lizenz oder (nach Ihrer Wahl) jeder späteren Version. Es wird ohne jede Gewährleistung bereitgestellt.</translation>
    </message>
    <message>
        <source>Web site: %1</source>
        <translation>Website: %1</translation>
    </message>
    <message>
        <source>About Quillet Sniper</source>
        <translation>Über Quillet Sniper</translation>
    </message>
</context>
<context>
    <name>AuctionEndResult</name>
    <message>
        <source>Won for %1 (your maximum %2 reached the site %3 s before the end)</source>
        <translation>Gewonnen für %1 (Ihr Maximum %2 erreichte die Website %3 s vor dem Ende)</translation>
    </message>
    <message>
        <source>Won for %1 (your maximum %2)</source>
        <translation>Gewonnen für %1 (Ihr Maximum %2)</translation>
    </message>
    <message>
        <source>Lost: sold for %1, above your maximum of %2</source>
        <translation>Verloren: verkauft für %1, über Ihrem Maximum von %2</translation>
    </message>
    <message>
        <source>Lost: your bid of %1 is not in the site&apos;s bid history — it did not reach the site</source>
        <translation>Verloren: Ihr Gebot von %1 steht nicht im Gebotsverlauf der Website – es hat die Website nicht erreicht</translation>
    </message>
    <message>
        <source>Ended: the site&apos;s pages did not show the result</source>
        <translation>Beendet: Die Seiten der Website zeigten das Ergebnis nicht</translation>
    </message>
</context>
<context>
    <name>BidHistory</name>
    <message>
        <source>Snipe</source>
        <translation>Snipe</translation>
    </message>
    <message>
        <source>Bid now</source>
        <translation>Sofort bieten</translation>
    </message>
    <message>
        <source>Won</source>
        <translation>Gewonnen</translation>
    </message>
    <message>
        <source>Lost: price</source>
        <translation>Verloren: Preis</translation>
    </message>
    <message>
        <source>Lost: not in the site&apos;s bid history</source>
        <translation>Verloren: nicht im Gebotsverlauf der Website</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
</context>
<context>
    <name>BidJournal</name>
    <message>
        <source>Snipe of %1 on item %2</source>
        <translation>Snipe von %1 auf Artikel %2</translation>
    </message>
    <message>
        <source>Bid of %1 on item %2</source>
        <translation>Gebot von %1 auf Artikel %2</translation>
    </message>
    <message>
        <source>%1: The bid sent before Quillet Sniper stopped stands: you are the high bidder.</source>
        <translation>%1: Das Gebot, das vor dem Beenden von Quillet Sniper gesendet wurde, steht: Sie sind Höchstbietender.</translation>
    </message>
    <message>
        <source>%1: The bid sent before Quillet Sniper stopped stands: you won the auction.</source>
        <translation>%1: Das Gebot, das vor dem Beenden von Quillet Sniper gesendet wurde, steht: Sie haben die Auktion gewonnen.</translation>
    </message>
    <message>
        <source>%1: The bid sent before Quillet Sniper stopped reached the site, but you were outbid.</source>
        <translation>%1: Das Gebot, das vor dem Beenden von Quillet Sniper gesendet wurde, hat die Website erreicht, aber Sie wurden überboten.</translation>
    </message>
    <message>
        <source>%1: The bid sent before Quillet Sniper stopped did not win the auction.</source>
        <translation>%1: Das Gebot, das vor dem Beenden von Quillet Sniper gesendet wurde, hat die Auktion nicht gewonnen.</translation>
    </message>
    <message>
        <source>%1: The bid may have been sent before Quillet Sniper stopped; the site does not show it yet. It is not sent again; the result is told after the auction&apos;s end.</source>
        <translation>%1: Das Gebot wurde möglicherweise gesendet, bevor Quillet Sniper beendet wurde; die Website zeigt es noch nicht. Es wird nicht erneut gesendet; das Ergebnis wird nach dem Ende der Auktion gemeldet.</translation>
    </message>
    <message>
        <source>%1: %2.</source>
        <translation>%1: %2.</translation>
    </message>
    <message>
        <source>%1: The auction has ended: you won it. The bid was sent at %2 (site time); its answer was not seen.%3</source>
        <translation>%1: Die Auktion ist beendet: Sie haben sie gewonnen. Das Gebot wurde um %2 (Website-Zeit) gesendet; die Antwort darauf war nicht zu sehen.%3</translation>
    </message>
    <message>
        <source>%1: The auction has ended: you did not win it. The bid was sent at %2 (site time); its answer was not seen.%3</source>
        <translation>%1: Die Auktion ist beendet: Sie haben sie nicht gewonnen. Das Gebot wurde um %2 (Website-Zeit) gesendet; die Antwort darauf war nicht zu sehen.%3</translation>
    </message>
    <message>
        <source>%1: %2 No bid reached the site.</source>
        <translation>%1: %2 Kein Gebot hat die Website erreicht.</translation>
    </message>
    <message>
        <source>%1: %2. Sent at %3 (site time); the result is told after the auction&apos;s end.</source>
        <translation>%1: %2. Gesendet um %3 (Website-Zeit); das Ergebnis wird nach dem Ende der Auktion gemeldet.</translation>
    </message>
    <message>
        <source>%1: %2. Sent at %3 (site time); the site answered: %4</source>
        <translation>%1: %2. Gesendet um %3 (Website-Zeit); die Website antwortete: %4</translation>
    </message>
    <message>
        <source>(no page title)</source>
        <translation>(kein Seitentitel)</translation>
    </message>
    <message>
        <source>%1: %2. No bid reached the site.</source>
        <translation>%1: %2. Kein Gebot hat die Website erreicht.</translation>
    </message>
    <message>
        <source>%1: %2. No bid reached the site: %3</source>
        <translation>%1: %2. Kein Gebot hat die Website erreicht: %3</translation>
    </message>
</context>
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
    <name>ListCommandBoxes</name>
    <message>
        <source>This item is already on your watch list.</source>
        <translation>Dieser Artikel steht bereits auf Ihrer Beobachtungsliste.</translation>
    </message>
    <message>
        <source>Add Item</source>
        <translation>Artikel hinzufügen</translation>
    </message>
    <message>
        <source>This is not an item number: type the auction&apos;s number (1 to 19 digits) or paste its address.</source>
        <translation>Das ist keine Artikelnummer: Geben Sie die Nummer der Auktion ein (1 bis 19 Ziffern) oder fügen Sie ihre Adresse ein.</translation>
    </message>
    <message>
        <source>Can&apos;t Drop the item</source>
        <translation>Der Artikel kann nicht abgelegt werden</translation>
    </message>
    <message>
        <source>Quillet Sniper</source>
        <translation>Quillet Sniper</translation>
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
    <name>MaximumBid</name>
    <message>
        <source>Please type your maximum bid as an amount, such as 12.50.</source>
        <translation>Bitte geben Sie Ihr Maximalgebot als Betrag ein, etwa 12.50.</translation>
    </message>
    <message>
        <source>Your maximum bid must be more than 0.</source>
        <translation>Ihr Maximalgebot muss größer als 0 sein.</translation>
    </message>
    <message>
        <source>Your maximum bid must be above the current price of %1.</source>
        <translation>Ihr Maximalgebot muss über dem aktuellen Preis von %1 liegen.</translation>
    </message>
    <message>
        <source>Your maximum bid must be at least the starting price of %1.</source>
        <translation>Ihr Maximalgebot muss mindestens den Startpreis von %1 erreichen.</translation>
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
    <name>ReadFailure</name>
    <message>
        <source>no answer within %1 s</source>
        <translation>keine Antwort innerhalb von %1 s</translation>
    </message>
    <message>
        <source>The item page could not be read: %1</source>
        <translation>Die Artikelseite konnte nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>The item page could not be read</source>
        <translation>Die Artikelseite konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>no auction with this number</source>
        <translation>keine Auktion mit dieser Nummer</translation>
    </message>
</context>
<context>
    <name>RemoveItem</name>
    <message>
        <source>A snipe of %1 is armed on item %2. Remove the item and cancel the snipe?</source>
        <translation>Auf Artikel %2 ist ein Snipe von %1 eingestellt. Den Artikel entfernen und den Snipe abbrechen?</translation>
    </message>
    <message>
        <source>A bid of %1 on item %2 is under way. Remove the item and stop the bid?</source>
        <translation>Ein Gebot von %1 auf Artikel %2 ist unterwegs. Den Artikel entfernen und das Gebot abbrechen?</translation>
    </message>
</context>
<context>
    <name>ShownWords</name>
    <message>
        <source>Ended</source>
        <translation>Beendet</translation>
    </message>
    <message>
        <source>Ending...</source>
        <translation>Endet gerade…</translation>
    </message>
    <message>
        <source>Sold</source>
        <translation>Verkauft</translation>
    </message>
    <message>
        <source>(Info not found)</source>
        <translation>(Angaben nicht gefunden)</translation>
    </message>
    <message>
        <source>You are the high bidder</source>
        <translation>Sie sind Höchstbietender</translation>
    </message>
    <message>
        <source>You were outbid</source>
        <translation>Sie wurden überboten</translation>
    </message>
    <message>
        <source>Your maximum is too low</source>
        <translation>Ihr Maximalgebot ist zu niedrig</translation>
    </message>
    <message>
        <source>The auction has ended</source>
        <translation>Die Auktion ist beendet</translation>
    </message>
    <message>
        <source>The site refused the sign-in</source>
        <translation>Die Website hat die Anmeldung abgelehnt</translation>
    </message>
    <message>
        <source>The bid was sent; the site&apos;s answer was not seen</source>
        <translation>Das Gebot wurde gesendet; die Antwort der Website war nicht zu sehen</translation>
    </message>
    <message>
        <source>The site could not be reached</source>
        <translation>Die Website war nicht erreichbar</translation>
    </message>
    <message>
        <source>The bid was cancelled</source>
        <translation>Das Gebot wurde abgebrochen</translation>
    </message>
    <message>
        <source>The bid moment was missed</source>
        <translation>Der Gebotszeitpunkt wurde verpasst</translation>
    </message>
    <message>
        <source>The bid is being sent</source>
        <translation>Das Gebot wird gesendet</translation>
    </message>
    <message>
        <source>You won the auction</source>
        <translation>Sie haben die Auktion gewonnen</translation>
    </message>
    <message>
        <source>You did not win the auction</source>
        <translation>Sie haben die Auktion nicht gewonnen</translation>
    </message>
    <message>
        <source>The bid failed</source>
        <translation>Das Gebot ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>Group won</source>
        <translation>Gruppe gewonnen</translation>
    </message>
    <message>
        <source>Quillet Sniper was ending</source>
        <translation>Quillet Sniper wurde beendet</translation>
    </message>
    <message>
        <source>no browser to bid with</source>
        <translation>kein Browser zum Bieten vorhanden</translation>
    </message>
    <message>
        <source>the program is ending</source>
        <translation>das Programm wird beendet</translation>
    </message>
    <message>
        <source>the user aborted it</source>
        <translation>der Benutzer hat es abgebrochen</translation>
    </message>
    <message>
        <source>the auction has ended</source>
        <translation>die Auktion ist beendet</translation>
    </message>
    <message>
        <source>the auction ended before the bid could be confirmed</source>
        <translation>die Auktion endete, bevor das Gebot bestätigt werden konnte</translation>
    </message>
    <message>
        <source>the auction ended before the bid page was ready</source>
        <translation>die Auktion endete, bevor die Gebotsseite bereit war</translation>
    </message>
    <message>
        <source>a watched auction has been won: sniping is stopped</source>
        <translation>eine beobachtete Auktion wurde gewonnen: das Snipen ist angehalten</translation>
    </message>
    <message>
        <source>the browser engine failed</source>
        <translation>die Browser-Engine ist ausgefallen</translation>
    </message>
    <message>
        <source>the site did not answer the sign-in</source>
        <translation>die Website hat auf die Anmeldung nicht geantwortet</translation>
    </message>
    <message>
        <source>the site refused the sign-in</source>
        <translation>die Website hat die Anmeldung abgelehnt</translation>
    </message>
    <message>
        <source>the sign-in form is incomplete</source>
        <translation>das Anmeldeformular ist unvollständig</translation>
    </message>
    <message>
        <source>the bid page could not be loaded</source>
        <translation>die Gebotsseite konnte nicht geladen werden</translation>
    </message>
    <message>
        <source>the bid page did not answer</source>
        <translation>die Gebotsseite hat nicht geantwortet</translation>
    </message>
    <message>
        <source>the bid page has no confirmation form</source>
        <translation>die Gebotsseite hat kein Bestätigungsformular</translation>
    </message>
    <message>
        <source>the site showed no bid confirmation form</source>
        <translation>die Website zeigte kein Formular zur Gebotsbestätigung</translation>
    </message>
    <message>
        <source>the site did not answer the confirmation in time</source>
        <translation>die Website hat auf die Bestätigung nicht rechtzeitig geantwortet</translation>
    </message>
    <message>
        <source>the site could not be reached with the confirmation</source>
        <translation>die Website war mit der Bestätigung nicht erreichbar</translation>
    </message>
    <message>
        <source>the site&apos;s answer was not understood</source>
        <translation>die Antwort der Website wurde nicht verstanden</translation>
    </message>
    <message>
        <source>the site&apos;s pages do not show the bid yet; it is not sent again</source>
        <translation>die Seiten der Website zeigen das Gebot noch nicht; es wird nicht erneut gesendet</translation>
    </message>
    <message>
        <source>the row was set to another mode</source>
        <translation>die Zeile wurde auf einen anderen Modus gestellt</translation>
    </message>
    <message>
        <source>the row was removed</source>
        <translation>die Zeile wurde entfernt</translation>
    </message>
    <message>
        <source>the maximum was changed too close to the bid moment to load the bid page again</source>
        <translation>das Maximalgebot wurde zu kurz vor dem Gebotszeitpunkt geändert, um die Gebotsseite neu zu laden</translation>
    </message>
    <message>
        <source>the bid page says: %1</source>
        <translation>die Gebotsseite meldet: %1</translation>
    </message>
    <message>
        <source>The site&apos;s sign-in page is not secure (%1); your password was not sent.</source>
        <translation>Die Anmeldeseite der Website ist nicht sicher (%1); Ihr Passwort wurde nicht gesendet.</translation>
    </message>
    <message>
        <source>The site&apos;s sign-in form sends to an address that is not secure (%1); your password was not sent.</source>
        <translation>Das Anmeldeformular der Website sendet an eine Adresse, die nicht sicher ist (%1); Ihr Passwort wurde nicht gesendet.</translation>
    </message>
    <message>
        <source>Too many redirects</source>
        <translation>Zu viele Weiterleitungen</translation>
    </message>
    <message>
        <source>Redirect to an unusable address</source>
        <translation>Weiterleitung an eine unbrauchbare Adresse</translation>
    </message>
    <message>
        <source>Redirect from https to http refused</source>
        <translation>Weiterleitung von https zu http abgelehnt</translation>
    </message>
    <message>
        <source>The program is ending</source>
        <translation>Das Programm wird beendet</translation>
    </message>
    <message>
        <source>Still executing last request</source>
        <translation>Die letzte Anfrage läuft noch</translation>
    </message>
    <message>
        <source>The connection closed before the whole response arrived</source>
        <translation>Die Verbindung wurde geschlossen, bevor die ganze Antwort ankam</translation>
    </message>
    <message>
        <source>The transfer was cancelled</source>
        <translation>Die Übertragung wurde abgebrochen</translation>
    </message>
    <message>
        <source>The transfer timed out</source>
        <translation>Die Zeit für die Übertragung ist abgelaufen</translation>
    </message>
    <message>
        <source>The response is larger than %1 bytes</source>
        <translation>Die Antwort ist größer als %1 Bytes</translation>
    </message>
    <message>
        <source>Not an absolute http or https address: %1</source>
        <translation>Keine vollständige http- oder https-Adresse: %1</translation>
    </message>
</context>
<context>
    <name>SiteAddresses</name>
    <message>
        <source>These site addresses are not http or https addresses and are not used: %1. Set them under Software\Oltrane\Oltrane\Sites.</source>
        <translation>Diese Website-Adressen sind keine http- oder https-Adressen und werden nicht verwendet: %1. Legen Sie sie unter Software\Oltrane\Oltrane\Sites fest.</translation>
    </message>
</context>
<context>
    <name>StartRefusal</name>
    <message>
        <source>Quillet Sniper cannot start: %1.</source>
        <translation>Quillet Sniper kann nicht starten: %1.</translation>
    </message>
    <message>
        <source>Quillet Sniper: the copy that held %1 did not answer; this copy runs in its place.</source>
        <translation>Quillet Sniper: Die Instanz, die %1 belegte, hat nicht geantwortet; diese Instanz läuft an ihrer Stelle.</translation>
    </message>
    <message>
        <source>Quillet Sniper is already running; its window was shown.</source>
        <translation>Quillet Sniper läuft bereits; sein Fenster wurde angezeigt.</translation>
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
    <name>StatusRow</name>
    <message>
        <source> Ebay Time Sync Started ... </source>
        <translation> eBay-Zeitabgleich gestartet ... </translation>
    </message>
    <message>
        <source> Ebay Time In Sync </source>
        <translation> eBay-Zeit abgeglichen </translation>
    </message>
    <message>
        <source> Error in Time Sync </source>
        <translation> Fehler beim Zeitabgleich </translation>
    </message>
    <message>
        <source> Starting Bid ...</source>
        <translation> Gebot wird gestartet ...</translation>
    </message>
    <message>
        <source> Bid process Ended </source>
        <translation> Bietvorgang beendet </translation>
    </message>
    <message>
        <source> Won Item Present - Snip Disabled </source>
        <translation> Gewonnener Artikel vorhanden - Snipen deaktiviert </translation>
    </message>
    <message>
        <source> Preparing bid ... </source>
        <translation> Gebot wird vorbereitet ... </translation>
    </message>
    <message>
        <source> Login ...</source>
        <translation> Anmeldung ...</translation>
    </message>
    <message>
        <source> Bidding ...</source>
        <translation> Gebot wird abgegeben ...</translation>
    </message>
    <message>
        <source> Snipe armed again: the auction ends later </source>
        <translation> Snipe erneut scharf: Die Auktion endet später </translation>
    </message>
    <message>
        <source> Bid cancelled </source>
        <translation> Gebot abgebrochen </translation>
    </message>
    <message>
        <source> Bid cancelled: Group won </source>
        <translation> Gebot abgebrochen: Gruppe gewonnen </translation>
    </message>
    <message>
        <source> Login Required...</source>
        <translation> Anmeldung erforderlich...</translation>
    </message>
    <message>
        <source> Updating ...</source>
        <translation> Aktualisiere ...</translation>
    </message>
    <message>
        <source> Ready </source>
        <translation> Bereit </translation>
    </message>
    <message>
        <source> Updating Error... </source>
        <translation> Fehler beim Aktualisieren... </translation>
    </message>
    <message>
        <source> Recovering from Error... </source>
        <translation> Erhole mich von einem Fehler... </translation>
    </message>
    <message>
        <source>Error Connecting</source>
        <translation>Verbindungsfehler</translation>
    </message>
    <message>
        <source> Counting Down: </source>
        <translation> Countdown: </translation>
    </message>
    <message>
        <source> Bid not sent: </source>
        <translation> Gebot nicht gesendet: </translation>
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
    <name>StoreNotices</name>
    <message>
        <source>The settings file
%1
could not be read, so a new one was started. The old file was moved aside and kept as
%2
The watch list and settings it held are not in the new file.</source>
        <translation>Die Einstellungsdatei
%1
konnte nicht gelesen werden, daher wurde eine neue angelegt. Die alte Datei wurde beiseitegelegt und aufbewahrt als
%2
Die Beobachtungsliste und die Einstellungen darin sind nicht in der neuen Datei.</translation>
    </message>
    <message>
        <source>Changes cannot be saved: the settings file
%1
cannot be written (%2).
Items you add and settings you change in this run are lost when the program ends. Make the file and its folder writable, then start the program again.</source>
        <translation>Änderungen können nicht gespeichert werden: Die Einstellungsdatei
%1
kann nicht geschrieben werden (%2).
Artikel, die Sie hinzufügen, und Einstellungen, die Sie in diesem Lauf ändern, gehen verloren, wenn das Programm endet. Machen Sie die Datei und ihren Ordner beschreibbar und starten Sie das Programm dann neu.</translation>
    </message>
</context>
<context>
    <name>quillet-tool</name>
    <message>
        <source>usage: quillet-tool harvest FILE [--items N] [--item-base URL]</source>
        <translation>Aufruf: quillet-tool harvest FILE [--items N] [--item-base URL]</translation>
    </message>
    <message>
        <source>harvest: --items needs a number, not &quot;%1&quot;</source>
        <translation>harvest: --items braucht eine Zahl, nicht „%1“</translation>
    </message>
    <message>
        <source>harvest: %1: %2</source>
        <translation>harvest: %1: %2</translation>
    </message>
    <message>
        <source>usage: quillet-tool %1 TEXT</source>
        <translation>Aufruf: quillet-tool %1 TEXT</translation>
    </message>
    <message>
        <source>%1: cannot read &quot;%2&quot; as a date and time</source>
        <translation>%1: „%2“ lässt sich nicht als Datum und Uhrzeit lesen</translation>
    </message>
    <message>
        <source>usage: quillet-tool parse-item FILE</source>
        <translation>Aufruf: quillet-tool parse-item FILE</translation>
    </message>
    <message>
        <source>parse-item: %1: %2</source>
        <translation>parse-item: %1: %2</translation>
    </message>
    <message>
        <source>store list: no key %1</source>
        <translation>store list: kein Schlüssel %1</translation>
    </message>
    <message>
        <source>store get: no value %1 under %2</source>
        <translation>store get: kein Wert %1 unter %2</translation>
    </message>
    <message>
        <source>store set: the value could not be written</source>
        <translation>store set: der Wert konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>store set-number: %1 is not a number from 0 to 4294967295</source>
        <translation>store set-number: %1 ist keine Zahl von 0 bis 4294967295</translation>
    </message>
    <message>
        <source>store set-number: the value could not be written</source>
        <translation>store set-number: der Wert konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>store delete-key: no key %1</source>
        <translation>store delete-key: kein Schlüssel %1</translation>
    </message>
    <message>
        <source>store delete-key: %1 still has subkeys</source>
        <translation>store delete-key: %1 hat noch Unterschlüssel</translation>
    </message>
    <message>
        <source>store delete-key: %1 could not be deleted</source>
        <translation>store delete-key: %1 konnte nicht gelöscht werden</translation>
    </message>
    <message>
        <source>store export: cannot write the output</source>
        <translation>store export: die Ausgabe kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>store import: cannot read %1</source>
        <translation>store import: %1 kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>store import: %1: %2</source>
        <translation>store import: %1: %2</translation>
    </message>
    <message>
        <source>store set-login: the user name is empty</source>
        <translation>store set-login: der Benutzername ist leer</translation>
    </message>
    <message>
        <source>store set-login: the password cannot be protected (no master key can be kept)</source>
        <translation>store set-login: das Passwort kann nicht geschützt werden (kein Hauptschlüssel kann aufbewahrt werden)</translation>
    </message>
    <message>
        <source>usage: quillet-tool store list|get|set|set-number|delete-key|export|import|set-login ...</source>
        <translation>Aufruf: quillet-tool store list|get|set|set-number|delete-key|export|import|set-login ...</translation>
    </message>
    <message>
        <source>usage: quillet-tool store %1 %2</source>
        <translation>Aufruf: quillet-tool store %1 %2</translation>
    </message>
    <message>
        <source>Usage: quillet-tool COMMAND [ARGUMENTS]
       quillet-tool --help

Looks into and backs up Quillet Sniper&apos;s store, and tries its page readers.

Commands:
  store list PATH             print the subkeys and values under a key
  store get PATH NAME         print one value as the program reads it
  store set PATH NAME TEXT    store a text value
  store set-number PATH NAME N
                              store a number from 0 to 4294967295
  store delete-key PATH       delete a key that has no subkeys
  store export                write the whole store on standard output (a backup)
  store import FILE           read such a backup into the store (- reads stdin)
  store set-login USER        set the site&apos;s user name; the password is read as
                              one line from standard input and kept encrypted
  parse-item FILE             read a saved item page and print its fields as JSON
  item-date TEXT              read an item page&apos;s end date
  site-date TEXT              read the site&apos;s time page text
  harvest FILE [--items N] [--item-base URL]
                              list the items a saved search result page would add

A key PATH is written with backslashes, as in &apos;Software\Oltrane\Oltrane\Items&apos;.
QUILLET_STORE names another store file. Exit status: 0 done, 1 failed (the
reason is on standard error).
</source>
        <translation>Aufruf: quillet-tool BEFEHL [ARGUMENTE]
        quillet-tool --help

Untersucht und sichert den Speicher von Quillet Sniper und probiert seine
Seitenleser aus.

Befehle:
  store list PATH             Unterschlüssel und Werte unter einem Schlüssel ausgeben
  store get PATH NAME         einen Wert ausgeben, wie das Programm ihn liest
  store set PATH NAME TEXT    einen Textwert speichern
  store set-number PATH NAME N
                              eine Zahl von 0 bis 4294967295 speichern
  store delete-key PATH       einen Schlüssel ohne Unterschlüssel löschen
  store export                den ganzen Speicher auf die Standardausgabe schreiben
                              (eine Sicherung)
  store import FILE           eine solche Sicherung in den Speicher einlesen
                              (- liest von der Standardeingabe)
  store set-login USER        den Benutzernamen für die Website setzen; das Passwort
                              wird als eine Zeile von der Standardeingabe gelesen
                              und verschlüsselt aufbewahrt
  parse-item FILE             eine gespeicherte Artikelseite lesen und ihre Felder
                              als JSON ausgeben
  item-date TEXT              das Enddatum einer Artikelseite lesen
  site-date TEXT              den Text der Zeitseite der Website lesen
  harvest FILE [--items N] [--item-base URL]
                              die Artikel auflisten, die eine gespeicherte
                              Suchergebnisseite hinzufügen würde

Ein Schlüssel PATH wird mit umgekehrten Schrägstrichen geschrieben, etwa
&apos;Software\Oltrane\Oltrane\Items&apos;. QUILLET_STORE nennt eine andere
Speicherdatei. Rückgabewert: 0 erledigt, 1 fehlgeschlagen (der Grund steht
auf der Standardfehlerausgabe).
</translation>
    </message>
    <message>
        <source>usage: quillet-tool store|parse-item|item-date|site-date|harvest ...</source>
        <translation>Aufruf: quillet-tool store|parse-item|item-date|site-date|harvest ...</translation>
    </message>
</context>
<context>
    <name>quillet::BidDialog</name>
    <message>
        <source> Bid Options </source>
        <translation> Gebotsoptionen </translation>
    </message>
    <message>
        <source>Item #:</source>
        <translation>Artikel-Nr.:</translation>
    </message>
    <message>
        <source>Title:</source>
        <translation>Titel:</translation>
    </message>
    <message>
        <source>Current Bid:</source>
        <translation>Aktuelles Gebot:</translation>
    </message>
    <message>
        <source>Your Max Bid:</source>
        <translation>Ihr Maximalgebot:</translation>
    </message>
    <message>
        <source>Group:</source>
        <translation>Gruppe:</translation>
    </message>
    <message>
        <source>Item number</source>
        <translation>Artikelnummer</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Current bid</source>
        <translation>Aktuelles Gebot</translation>
    </message>
    <message>
        <source>Your maximum bid</source>
        <translation>Ihr Maximalgebot</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Gruppe</translation>
    </message>
    <message>
        <source>Rows of one group buy one article: the first won stops the others</source>
        <translation>Die Zeilen einer Gruppe kaufen einen Artikel: Der erste Gewinn stoppt die anderen</translation>
    </message>
    <message>
        <source>Bid Selection</source>
        <translation>Gebotsart</translation>
    </message>
    <message>
        <source>&amp;Snipe  (Auto bid near auction end)</source>
        <translation>&amp;Snipen  (automatisch kurz vor Auktionsende bieten)</translation>
    </message>
    <message>
        <source>&amp;Bid Now </source>
        <translation>Sofort &amp;bieten </translation>
    </message>
    <message>
        <source>&amp;Watch this Item</source>
        <translation>Diesen Artikel beob&amp;achten</translation>
    </message>
    <message>
        <source>Your bid is a contract. Place a bid only if you&apos;re serious about buying the item.</source>
        <translation>Ihr Gebot ist ein Vertrag. Bieten Sie nur, wenn Sie den Artikel ernsthaft kaufen wollen.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Submit</source>
        <translation>Absenden</translation>
    </message>
    <message>
        <source>Quillet Sniper</source>
        <translation>Quillet Sniper</translation>
    </message>
    <message>
        <source>Note: This transaction can be canceled until the item is sniped</source>
        <translation>Hinweis: Dieser Vorgang kann abgebrochen werden, bis für den Artikel gesnipt wurde</translation>
    </message>
    <message>
        <source>Note: This transaction cannot be canceled once submited</source>
        <translation>Hinweis: Dieser Vorgang kann nach dem Absenden nicht mehr abgebrochen werden</translation>
    </message>
</context>
<context>
    <name>quillet::BidHistoryWindow</name>
    <message>
        <source>Bid History</source>
        <translation>Gebotsverlauf</translation>
    </message>
    <message>
        <source>Local Time</source>
        <translation>Ortszeit</translation>
    </message>
    <message>
        <source>Item #</source>
        <translation>Artikel-Nr.</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Outcome</source>
        <translation>Ausgang</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>Final Price</source>
        <translation>Endpreis</translation>
    </message>
    <message>
        <source>Your Maximum</source>
        <translation>Ihr Maximum</translation>
    </message>
    <message>
        <source>Placed Before The End</source>
        <translation>Vor dem Ende abgegeben</translation>
    </message>
    <message>
        <source>Site Answer</source>
        <translation>Antwort der Website</translation>
    </message>
    <message>
        <source>Bid History menu</source>
        <translation>Menü des Gebotsverlaufs</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Export…</source>
        <translation>&amp;Exportieren…</translation>
    </message>
    <message>
        <source>Bid history</source>
        <translation>Gebotsverlauf</translation>
    </message>
    <message>
        <source>Last 30 days: %1 won, %2 lost, %3 not placed</source>
        <translation>Letzte 30 Tage: %1 gewonnen, %2 verloren, %3 nicht abgegeben</translation>
    </message>
    <message>
        <source> · median %1 s before the end</source>
        <translation> · Median %1 s vor dem Ende</translation>
    </message>
    <message>
        <source> · spent on wins: %1</source>
        <translation> · für Gewinne ausgegeben: %1</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>Export Bid History</source>
        <translation>Gebotsverlauf exportieren</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>CSV-Dateien (*.csv)</translation>
    </message>
    <message>
        <source>The bid history could not be written to %1: %2</source>
        <translation>Der Gebotsverlauf konnte nicht nach %1 geschrieben werden: %2</translation>
    </message>
</context>
<context>
    <name>quillet::BiddingController</name>
    <message>
        <source>The site&apos;s official time page disagrees with the time left on its item pages by more than 5 seconds. Snipes are timed by the item pages&apos; time left.</source>
        <translation>Die offizielle Zeitseite der Website weicht um mehr als 5 Sekunden von der Restzeit auf ihren Artikelseiten ab. Snipes richten sich nach der Restzeit der Artikelseiten.</translation>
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
    <name>quillet::ItemWindow</name>
    <message>
        <source>Title:</source>
        <translation>Titel:</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Price:</source>
        <translation>Preis:</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Preis</translation>
    </message>
    <message>
        <source>Bids:</source>
        <translation>Gebote:</translation>
    </message>
    <message>
        <source>Bids</source>
        <translation>Gebote</translation>
    </message>
    <message>
        <source>Ends:</source>
        <translation>Endet:</translation>
    </message>
    <message>
        <source>Ends</source>
        <translation>Endet</translation>
    </message>
    <message>
        <source>High bidder:</source>
        <translation>Höchstbietender:</translation>
    </message>
    <message>
        <source>High bidder</source>
        <translation>Höchstbietender</translation>
    </message>
    <message>
        <source>Your maximum:</source>
        <translation>Ihr Maximum:</translation>
    </message>
    <message>
        <source>Your maximum</source>
        <translation>Ihr Maximum</translation>
    </message>
    <message>
        <source>Group:</source>
        <translation>Gruppe:</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Gruppe</translation>
    </message>
    <message>
        <source>Bid history status</source>
        <translation>Stand des Gebotsverlaufs</translation>
    </message>
    <message>
        <source>Price over time</source>
        <translation>Preisverlauf</translation>
    </message>
    <message>
        <source>Bids on this item</source>
        <translation>Gebote auf diesen Artikel</translation>
    </message>
    <message>
        <source>Bidder</source>
        <translation>Bieter</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>Item %1</source>
        <translation>Artikel %1</translation>
    </message>
    <message>
        <source>(no longer in the watch list)</source>
        <translation>(nicht mehr auf der Beobachtungsliste)</translation>
    </message>
    <message>
        <source>Item %1 - %2</source>
        <translation>Artikel %1 - %2</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>none (watching)</source>
        <translation>keines (beobachtet)</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keines</translation>
    </message>
    <message>
        <source>The bid history has no address: the item page address is not the site&apos;s.</source>
        <translation>Der Gebotsverlauf hat keine Adresse: Die Adresse der Artikelseite gehört nicht zur Website.</translation>
    </message>
    <message>
        <source>Reading the bid history…</source>
        <translation>Gebotsverlauf wird gelesen…</translation>
    </message>
    <message>
        <source>The bid history could not be read: %1</source>
        <translation>Der Gebotsverlauf konnte nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>The site did not answer with a bid history page.</source>
        <translation>Die Website hat nicht mit einer Gebotsverlaufsseite geantwortet.</translation>
    </message>
    <message numerus="yes">
        <source>Bid history read at %1: %n bid(s).</source>
        <translation>
            <numerusform>Gebotsverlauf gelesen um %1: %n Gebot.</numerusform>
            <numerusform>Gebotsverlauf gelesen um %1: %n Gebote.</numerusform>
        </translation>
    </message>
    <message>
        <source>(unreadable)</source>
        <translation>(unlesbar)</translation>
    </message>
    <message>
        <source>retracted</source>
        <translation>zurückgenommen</translation>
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
    <message>
        <source>Show Bro</source>
        <translation>Browser zeigen</translation>
    </message>
    <message>
        <source>Snip / Auto Bid / Quick Bid</source>
        <translation>Snipen / Automatisch bieten / Schnell bieten</translation>
    </message>
    <message>
        <source>Auto update interval</source>
        <translation>Intervall der automatischen Aktualisierung</translation>
    </message>
    <message>
        <source>Add item By auction number</source>
        <translation>Artikel per Auktionsnummer hinzufügen</translation>
    </message>
    <message>
        <source>Watch list</source>
        <translation>Beobachtungsliste</translation>
    </message>
    <message>
        <source>Enter opens the selected item&apos;s page, Delete removes the selected item</source>
        <translation>Eingabetaste öffnet die Seite des gewählten Artikels, Entf entfernt den gewählten Artikel</translation>
    </message>
    <message>
        <source>&amp;About Quillet Sniper</source>
        <translation>&amp;Über Quillet Sniper</translation>
    </message>
    <message>
        <source>Ebay Time: </source>
        <translation>eBay-Zeit: </translation>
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
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Browser events</source>
        <translation>Browser-Ereignisse</translation>
    </message>
</context>
<context>
    <name>quillet::PriceStepChart</name>
    <message>
        <source>No bids yet</source>
        <translation>Noch keine Gebote</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Preis</translation>
    </message>
    <message>
        <source>Your maximum</source>
        <translation>Ihr Maximum</translation>
    </message>
    <message>
        <source>Bid sent</source>
        <translation>Gebot gesendet</translation>
    </message>
    <message>
        <source>Bid recorded</source>
        <translation>Gebot verbucht</translation>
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
    <message>
        <source>Quillet Sniper - Quick Search Agent</source>
        <translation>Quillet Sniper - Schnellsuche-Agent</translation>
    </message>
    <message>
        <source>The agents load all results to the watcher - Use it with very refined searches</source>
        <translation>Die Agenten laden alle Ergebnisse in den Beobachter - nutzen Sie sie nur mit sehr genauen Suchen</translation>
    </message>
    <message>
        <source>Confirm that you want to use the agent !</source>
        <translation>Bestätigen Sie, dass Sie den Agenten verwenden wollen!</translation>
    </message>
    <message>
        <source>Remember that adding too many items to the watch tool will reduce the overall program speed during the update process.</source>
        <translation>Bedenken Sie, dass zu viele Artikel in der Beobachtung das Programm beim Aktualisieren insgesamt verlangsamen.</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Search Title</source>
        <translation>Suchtitel</translation>
    </message>
    <message>
        <source>Search option</source>
        <translation>Suchoption</translation>
    </message>
    <message>
        <source>How the words of the title are searched</source>
        <translation>Wie die Wörter des Titels gesucht werden</translation>
    </message>
    <message>
        <source>Excluded Words</source>
        <translation>Ausgeschlossene Wörter</translation>
    </message>
    <message>
        <source>Categories</source>
        <translation>Kategorien</translation>
    </message>
    <message>
        <source>Sort By</source>
        <translation>Sortieren nach</translation>
    </message>
    <message>
        <source>Country</source>
        <translation>Land</translation>
    </message>
    <message>
        <source>Currency</source>
        <translation>Währung</translation>
    </message>
    <message>
        <source>Lowest price</source>
        <translation>Niedrigster Preis</translation>
    </message>
    <message>
        <source>Highest price</source>
        <translation>Höchster Preis</translation>
    </message>
    <message>
        <source>Results view</source>
        <translation>Ergebnisansicht</translation>
    </message>
    <message>
        <source>Number of items the agent loads</source>
        <translation>Anzahl der Artikel, die der Agent lädt</translation>
    </message>
</context>
<context>
    <name>quillet::SetupDialog</name>
    <message>
        <source>Not Saved! Passwords not match or login not set</source>
        <translation>Nicht gespeichert! Die Passwörter stimmen nicht überein oder die Anmeldung fehlt</translation>
    </message>
    <message>
        <source>Not Saved! The password cannot be kept safely on this computer: no keyring is reachable and no key file can be written. Nothing was stored.</source>
        <translation>Nicht gespeichert! Das Passwort kann auf diesem Computer nicht sicher aufbewahrt werden: Kein Schlüsselbund ist erreichbar und keine Schlüsseldatei kann geschrieben werden. Es wurde nichts gespeichert.</translation>
    </message>
    <message>
        <source>Adjust to fit your connection speed, if your conection is too slow avoid bid too close to the end.</source>
        <translation>Passen Sie den Wert an Ihre Verbindungsgeschwindigkeit an; bei langsamer Verbindung bieten Sie nicht zu kurz vor dem Ende.</translation>
    </message>
    <message>
        <source>Setup / Options</source>
        <translation>Einrichtung / Optionen</translation>
    </message>
    <message>
        <source>Login Setup </source>
        <translation>Anmeldung </translation>
    </message>
    <message>
        <source>eBay Login:</source>
        <translation>eBay-Benutzername:</translation>
    </message>
    <message>
        <source>eBay Password:</source>
        <translation>eBay-Passwort:</translation>
    </message>
    <message>
        <source>Confirm Password:</source>
        <translation>Passwort bestätigen:</translation>
    </message>
    <message>
        <source>eBay Login</source>
        <translation>eBay-Benutzername</translation>
    </message>
    <message>
        <source>eBay Password</source>
        <translation>eBay-Passwort</translation>
    </message>
    <message>
        <source>Confirm Password</source>
        <translation>Passwort bestätigen</translation>
    </message>
    <message>
        <source>Snipper - Autobid Setup </source>
        <translation>Sniper - Automatisches Bieten </translation>
    </message>
    <message>
        <source>Auto Bid</source>
        <translation>Automatisch bieten</translation>
    </message>
    <message>
        <source>Minute(s) </source>
        <translation>Minute(n) </translation>
    </message>
    <message>
        <source>Second(s)</source>
        <translation>Sekunde(n)</translation>
    </message>
    <message>
        <source>Before Auction End. ( Allow a +/- 5 Secs Error )</source>
        <translation>vor Auktionsende. ( Abweichung von +/- 5 Sek. möglich )</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Auto bid minutes before auction end</source>
        <translation>Minuten vor Auktionsende für das automatische Gebot</translation>
    </message>
    <message>
        <source>Auto bid seconds before auction end</source>
        <translation>Sekunden vor Auktionsende für das automatische Gebot</translation>
    </message>
    <message>
        <source>Quillet Sniper</source>
        <translation>Quillet Sniper</translation>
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
<context>
    <name>quillet::UpDownControl</name>
    <message>
        <source>Increase</source>
        <translation>Erhöhen</translation>
    </message>
    <message>
        <source>Decrease</source>
        <translation>Verringern</translation>
    </message>
    <message>
        <source>Use the Up and Down arrow keys to change the value, Page Up and Page Down to change it by %1; from %2 to %3.</source>
        <translation>Mit den Pfeiltasten nach oben und unten ändern Sie den Wert, mit Bild auf und Bild ab um %1; von %2 bis %3.</translation>
    </message>
</context>
<context>
    <name>quillet::WatchListModel</name>
    <message>
        <source>A bid is set and waits for its time</source>
        <translation>Ein Gebot ist gesetzt und wartet auf seinen Zeitpunkt</translation>
    </message>
    <message>
        <source>Item #</source>
        <translation>Artikel-Nr.</translation>
    </message>
    <message>
        <source>Item Title</source>
        <translation>Artikeltitel</translation>
    </message>
    <message>
        <source>Bids</source>
        <translation>Gebote</translation>
    </message>
    <message>
        <source>Actual Bid</source>
        <translation>Aktuelles Gebot</translation>
    </message>
    <message>
        <source>My Max Bid</source>
        <translation>Mein Maximalgebot</translation>
    </message>
    <message>
        <source>Ends</source>
        <translation>Endet</translation>
    </message>
    <message>
        <source>End Time</source>
        <translation>Endzeit</translation>
    </message>
    <message>
        <source>High Bidder</source>
        <translation>Höchstbietender</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Gruppe</translation>
    </message>
</context>
<context>
    <name>quillet::WatchListView</name>
    <message>
        <source>Double Click to go to item page. Tip: You can drag and drop here items from your ebay search result page.</source>
        <translation>Doppelklick öffnet die Artikelseite. Tipp: Sie können Artikel aus Ihrer eBay-Suchergebnisseite hierher ziehen und ablegen.</translation>
    </message>
</context>
<context>
    <name>quillet::WebBrowser</name>
    <message>
        <source>Web page</source>
        <translation>Webseite</translation>
    </message>
</context>
</TS>
