#pragma once

// The texts the program keeps only in scrambled form, and the routine that unscrambles them.

#include <QString>

// Per 16-bit character: the low 8 bits XOR 0x1A, the high 8 bits zero. Its own inverse for
// characters below 256.
QString Scramble(const QString& text);

enum TScrambledText {
    stProductTitle,         // main window: product title
    stVersionText,          // main window: version text
    stAboutCaption,         // About window caption
    stAboutProductName,     // About window: product name (Label1, before the version)
    stAboutVersionText,     // About window: version text (Label1, after the name)
    stAboutCredit,          // Label2: credit of the program's author
    stAboutDownloadHint,    // Label3: where to get the latest version
    stAboutWebSites,        // Label4: the web sites that offer the program
    stAboutFtpClientCredit, // Label5: credit of the outside FTP client
    stWebSiteAddress,       // the web-site button's address
};

// The stored, scrambled form.
QString ScrambledText(TScrambledText id);
// The readable text: Scramble(ScrambledText(id)).
QString ReadableText(TScrambledText id);
