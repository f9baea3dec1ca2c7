/*
 * Holds the server's error codes in one fixed list and maps a code to the player's message.
 */
#include "foundation/Strings.h"

const std::vector<std::string>& Strings::serverErrors() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const std::vector<std::string> kCodes = {
        "EKSIK_BILGI", "KAYNAK_TANIMLANAMADI", "GIRIS_YAPILAN_KAYNAK_BULUNAMADI", "KULLANICI_BULUNAMADI",
        "FARKLI_KULLANICI", "TOKEN_HATALI", "JSON_COZULEMEDI", "PROGRESS_BULUNAMADI", "ARKADAS_BULUNAMADI",
        "BUNDLE_HATALI", "MEYDAN_OKUMA_ZATEN_VAR", "MEYDAN_OKUYAN_BULUNAMADI", "MEYDAN_OKUNAN_BULUNAMADI",
        "MEYDAN_OKUMA_BULUNAMADI", "MEYDAN_OKUMA_DATA_BULUNAMADI", "MEYDAN_OKUMA_KAYDEDILEMEDI",
        "MEYDAN_OKUNACAK_KIMSE_YOK", "REPLAY_DATA_YOK", "YENI_MEYDAN_OKUMA_YOK", "ARKADAS_KODU_HATALI",
        "ARKADAS_ZATEN_EKLI", "KENDINI_EKLEYEMEZSIN", "SQL_HATASI", "MEYDAN_OKUMA_SONUCU_ZATEN_VAR"};
    return kCodes;
}

std::string Strings::GetServerErrorMsg(const std::string& code) {
    // An unknown code and a listed code without a message look the same to the caller.
    return code == "KULLANICI_BULUNAMADI" ? "user_not_found_msg" : std::string();
}
