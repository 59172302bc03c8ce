// The game server's answers: login, opponents and revenge list read onto their records.
#include <string>

#include "fuzz/support/FuzzTarget.h"
#include "server/ApiRecords.h"
#include "server/SingleTonApi.h"

void FuzzOne(std::string_view input) {
    const auto login = Myapi::ReadAnswer<Myapi::LoginResultOb>(input);
    FuzzCheck(!(login.record && !login.error.empty()), "a record or an error, never both");
    (void)Myapi::ReadAnswer<Myapi::GetOtherResultOb>(input);
    (void)Myapi::ReadAnswer<Myapi::GetListRevengeResult>(input);
    (void)Myapi::ReadAnswer<Myapi::ApiResultOb>(input);
}
