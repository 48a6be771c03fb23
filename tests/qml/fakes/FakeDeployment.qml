pragma Singleton
import QtQml

QtObject {
    readonly property string walletSignInSite: "https://wallet.example.test"
}
